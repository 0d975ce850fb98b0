/*
 * Creates the favourites tab for the window's session, puts it in the second tab's splitter and
 * gives it the general grids so it takes over their keys.
 */
#include "gui/MainWindow.h"
#include "gui/favourites/FavouritesTab.h"
#include "gui/views/BrowsePages.h"
#include "gui/views/GeneralGrids.h"
#include "gui/views/ServiceGridView.h"

#include <QSplitter>

namespace orbedit::gui {

FavouritesTab* installFavouritesTab(TfmMain& window, const BrowsePages& pages) {
    auto* tab = new FavouritesTab(window.session());
    // The tab has no parent when it is created, so the splitter takes ownership of it here.
    window.tab2Splitter()->addWidget(tab);
    const GeneralGrids* grids = pages.grids();
    tab->attachGeneralGrids(grids->tvList(), grids->radioList(), grids->pgList());
    return tab;
}

} // namespace orbedit::gui
