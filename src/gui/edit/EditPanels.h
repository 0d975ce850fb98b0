#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QAbstractItemView;
class QPushButton;

namespace orbedit::app {
class EditCommands;
class ScanTableCommands;
} // namespace orbedit::app

namespace orbedit::gui {

class BrowseListWidget;
class ChannelPanelWidget;
class SatellitePanelWidget;
class TfmMain;
class TransponderPanelWidget;

// The editors in the main window: the three panels in the hidden container `Tab4` (tags 101, 102, 103), the
// Ajoute / Change / Supprime buttons under `SatList`, `TpList` and `ChanList` (tags 1, 2, 3), the lists' keys
// (Insert adds, Return changes, Delete deletes) and double clicks, and the channel list's selection. The import
// of a scan table into the selected satellite is the Extras menu's `mnuImportScan`, which the satellite list's
// context menu offers too.
class EditPanels : public QObject {
    Q_OBJECT
public:
    explicit EditPanels(TfmMain& window);
    ~EditPanels() override;

    app::EditCommands& commands() { return *m_commands; }
    app::ScanTableCommands& scanTables() { return *m_scanTables; }
    SatellitePanelWidget* satellitePanel() const { return m_satellite; }
    TransponderPanelWidget* transponderPanel() const { return m_transponder; }
    ChannelPanelWidget* channelPanel() const { return m_channel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the three buttons under a list; `click` runs with the button's tag.
    void addButtons(BrowseListWidget* list, const char* add, const char* change, const char* remove,
                    const std::function<void(int)>& click);

    TfmMain& m_window;
    std::unique_ptr<app::EditCommands> m_commands;
    std::unique_ptr<app::ScanTableCommands> m_scanTables;
    SatellitePanelWidget* m_satellite = nullptr;
    TransponderPanelWidget* m_transponder = nullptr;
    ChannelPanelWidget* m_channel = nullptr;
    QAbstractItemView* m_satList = nullptr;
    QAbstractItemView* m_tpList = nullptr;
    QAbstractItemView* m_chanList = nullptr;
};

// Installs the editors into the window (after the browse pages); the window owns what is returned.
EditPanels* installEditPanels(TfmMain& window);

} // namespace orbedit::gui
