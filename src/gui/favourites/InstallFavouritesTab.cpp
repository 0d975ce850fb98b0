#include "gui/MainWindow.h"
#include "gui/favourites/FavouritesTab.h"

#include <QSplitter>

namespace orbedit::gui {

FavouritesTab* installFavouritesTab(TfmMain& window) {
    auto* tab = new FavouritesTab(window.session());
    window.tab2Splitter()->addWidget(tab);
    tab->attachGeneralGrids(&window);
    return tab;
}

} // namespace orbedit::gui
