#pragma once

#include "views/ViewModel.h"

namespace orbedit::app {
class ViewCommands;
}

#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QTabWidget;

namespace orbedit::gui {

class BrowseListWidget;

// The first tab's browsing lists: `SatList`, the page control `pcBy` (transponders, languages, CA systems,
// providers), the scope choice `rgTri` and the channel list `ChanList`. The widgets render the view model and
// forward clicks to its item handlers.
class BrowsePage : public QWidget {
    Q_OBJECT
public:
    BrowsePage(const views::ViewModel& views, app::ViewCommands& commands, QWidget* parent = nullptr);

    // Reloads every list from the view model.
    void reload();
    // Another file: the search boxes start empty.
    void resetForNewFile();

    BrowseListWidget* satList() const { return m_satList; }
    BrowseListWidget* tpList() const { return m_tpList; }
    BrowseListWidget* lgList() const { return m_lgList; }
    BrowseListWidget* caIdList() const { return m_caIdList; }
    BrowseListWidget* provList() const { return m_provList; }
    BrowseListWidget* chanList() const { return m_chanList; }
    QTabWidget* pcBy() const { return m_pcBy; }
    QGroupBox* rgTri() const { return m_rgTri; }

    // Item handlers as the lists call them, with the entry index in the view model's list.
    void SatListItemClick(int entry);
    void TpListItemClick(int entry);
    void ProvListItemClick(int entry);
    void CaIDListItemClick(int entry);
    void LgListItemClick(int entry);
    void pcByChange(int page);
    void rgTriClick(int scope);

signals:
    // ChanListItemDblClick: the channel editor opens the service with this `index`.
    void channelDoubleClicked(int serviceIndex);
    // The view filter changed (the grids are not refilled by these handlers).
    void filterChanged();

private:
    void placeScope(int page);
    // Runs a view-model selection handler, shows its outcome and reports the changed filter.
    void select(void (app::ViewCommands::*handler)(int), int value);

    const views::ViewModel& m_views;
    app::ViewCommands& m_commands;
    BrowseListWidget* m_satList = nullptr;
    BrowseListWidget* m_tpList = nullptr;
    BrowseListWidget* m_lgList = nullptr;
    BrowseListWidget* m_caIdList = nullptr;
    BrowseListWidget* m_provList = nullptr;
    BrowseListWidget* m_chanList = nullptr;
    QTabWidget* m_pcBy = nullptr;
    QGroupBox* m_rgTri = nullptr;
    QButtonGroup* m_scope = nullptr;
    QWidget* m_pages[4] = {nullptr, nullptr, nullptr, nullptr};
};

} // namespace orbedit::gui
