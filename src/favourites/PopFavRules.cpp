/*
 * Decides which entries the favourites, general and update grids' context menus enable, from the
 * focused grid, its row count and the list the first pane shows.
 */
#include "favourites/PopFavRules.h"

namespace orbedit::favourites {

PopFavMenu popFavPopup(const PopFavContext& c) {
    PopFavMenu m;
    const bool favouritesGrid = grid::isFavouritesTag(c.currentGrid);
    for (int k = 0; k < 5; ++k) {
        const bool other = c.currentGrid != grid::kFavList1 + k;
        m.moveTo[k] = other;
        m.copyTo[k] = other;
        m.swapTo[k] = other;
        // From a general grid the first pane counts as the current one.
        if (grid::isGeneral(c.currentGrid)) {
            // For example firstPaneList 3 enables only swapTo[2]; 0 enables none.
            m.swapTo[k] = c.firstPaneList == k + 1;
        }
    }
    m.generalTv = c.currentGrid != grid::kTVList;
    m.generalRadio = c.currentGrid != grid::kRadioList;
    // Needs two data rows; currentGrid 0 is no favourites tag, so this stays off.
    m.moveMenu = favouritesGrid && c.dataRows >= 2;
    m.deleteChannel = m.moveMenu;
    m.propertiesCaption = favouritesGrid ? "Properties " + c.panelCaption : "Properties";
    return m;
}

PopUFavMenu popUFavPopup(int currentGrid) {
    PopUFavMenu m;
    for (int k = 0; k < 5; ++k) {
        m.swapTo[k] = currentGrid != grid::kUpdateFavList1 + k;
    }
    return m;
}

} // namespace orbedit::favourites
