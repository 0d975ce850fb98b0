#pragma once

#include "app/SessionChange.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace orbedit::app {
class EditorSession;
class UpdateCommands;
} // namespace orbedit::app

namespace orbedit::gui {

class TfmMain;
class UpdateGridView;
class UpdateListWidget;

// The tab "Gestion Mises à jour" (`Tab3`): the banner `Label114`, the update satellites `M_SatList`, the
// transponders of the selected one `M_TpList` with its ticks and links, the options `cbUpTV` and `cbUpRad`, the
// merge button `BtnStartUp` and the update grids `M_TVList` / `M_RadioList` on the pages `m_tab1` / `m_tab2`.
// It renders the session's comparison and hands every gesture to the update commands.
class UpdateTab : public QWidget, public app::SessionObserver {
    Q_OBJECT
public:
    explicit UpdateTab(app::EditorSession& session, QWidget* parent = nullptr);
    ~UpdateTab() override;

    UpdateListWidget* satList() const { return m_satList; }
    UpdateListWidget* tpList() const { return m_tpList; }
    UpdateGridView* tvList() const { return m_tvList; }
    UpdateGridView* radioList() const { return m_radioList; }
    QTabWidget* grids() const { return m_grids; }
    QLabel* banner() const { return m_banner; }
    QCheckBox* cbUpTV() const { return m_cbUpTV; }
    QCheckBox* cbUpRad() const { return m_cbUpRad; }
    QPushButton* startButton() const { return m_start; }

    // Brings every widget in step with the comparison.
    void reload();
    void sessionChanged(const app::SessionChange& change) override;

private:
    app::UpdateCommands& commands() const;

    app::EditorSession& m_session;
    QLabel* m_banner = nullptr;
    UpdateListWidget* m_satList = nullptr;
    UpdateListWidget* m_tpList = nullptr;
    QCheckBox* m_cbUpTV = nullptr;
    QCheckBox* m_cbUpRad = nullptr;
    QPushButton* m_start = nullptr;
    QTabWidget* m_grids = nullptr;
    UpdateGridView* m_tvList = nullptr;
    UpdateGridView* m_radioList = nullptr;
    std::uint64_t m_revision = 0;
};

// Installs the tab into `Tab3` of the window; the window owns what is returned.
UpdateTab* installUpdateTab(TfmMain& window);

} // namespace orbedit::gui
