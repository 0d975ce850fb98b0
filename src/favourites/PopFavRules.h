#pragma once

#include <array>
#include <string>

namespace orbedit::favourites {

// Grid ids shared by the menus and the drag payload.
namespace grid {
constexpr int kFavList1 = 1; // favList1..favList5 are 1..5
constexpr int kBin = 6;
constexpr int kTVList = 11;
constexpr int kRadioList = 12;
constexpr int kUpdateFavList1 = 21; // m_favList1..m_favList5 are 21..25

constexpr bool isMainList(int id) {
    return id >= kFavList1 && id < kFavList1 + 5;
}
constexpr bool isGeneral(int id) {
    return id == kTVList || id == kRadioList;
}
constexpr bool isUpdateList(int id) {
    return id >= kUpdateFavList1 && id < kUpdateFavList1 + 5;
}
// Favourites grids carry the tags up to 10; the general grids are above.
constexpr bool isFavouritesTag(int id) {
    return id >= kFavList1 && id <= 10;
}
} // namespace grid

// What the context menu of the favourites and general grids shows when it opens.
struct PopFavMenu {
    std::string propertiesCaption;
    bool deleteChannel = false;
    bool moveMenu = false;
    std::array<bool, 5> moveTo{};
    std::array<bool, 5> copyTo{};
    std::array<bool, 5> swapTo{};
    bool generalTv = false;
    bool generalRadio = false;
};

struct PopFavContext {
    int currentGrid = 0;      // grid id; 0 when Return was never pressed in a grid
    int dataRows = 0;         // data rows of the current grid
    std::string panelCaption; // caption of the panel that frames the current favourites grid
    int firstPaneList = 0;    // the main list (1..5) the first pane shows
};

// PopFavPopup.
PopFavMenu popFavPopup(const PopFavContext& context);

struct PopUFavMenu {
    std::string propertiesCaption = "Properties";
    std::array<bool, 5> swapTo{};
};

// The update grids' menu: every "List Favori Update k" but the current one.
PopUFavMenu popUFavPopup(int currentGrid);

} // namespace orbedit::favourites
