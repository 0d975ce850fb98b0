// What the favourites context menus enable.
#include "favourites/PopFavRules.h"

#include <gtest/gtest.h>

using namespace orbedit::favourites;

namespace {
using Flags = std::array<bool, 5>;
// All five list flags set, the expectation when the menu has no list of its own to leave out.
constexpr Flags kAll{true, true, true, true, true};
} // namespace

TEST(PopFavRules, EnablingByCurrentGrid) {
    // The context is the current grid, its row count, its caption and a last field; flag k of
    // moveTo, copyTo and swapTo stands for list k + 1.
    struct Case {
        const char* what;
        PopFavContext in;
        bool moveAndDelete;
        Flags moveCopy, swap;
        bool tv, radio;
        std::string properties;
    };
    // Grid 2 with three rows turns off flag 1, its own list; with a single row moving and deleting
    // are off. For TVList (11) swap keeps only flag 2, matching the last field 3, and the TV entry
    // is off; RadioList (12) keeps flag 0 and turns radio off. The properties caption appends the
    // grid's caption when there is one.
    const std::vector<Case> cases = {
        {"list 2 with rows",
         {2, 3, "Fav2 - Sport", 1},
         true,
         {true, false, true, true, true},
         {true, false, true, true, true},
         true,
         true,
         "Properties Fav2 - Sport"},
        {"a list with one row",
         {4, 1, "Fav4", 1},
         false,
         {true, true, true, false, true},
         {true, true, true, false, true},
         true,
         true,
         "Properties Fav4"},
        {"TVList: only the list of the first pane",
         {11, 50, "", 3},
         false,
         kAll,
         {false, false, true, false, false},
         false,
         true,
         "Properties"},
        {"RadioList", {12, 50, "", 1}, false, kAll, {true, false, false, false, false}, true, false, "Properties"},
        {"no current grid yet", {0, 0, "", 1}, false, kAll, kAll, true, true, "Properties"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PopFavMenu m = popFavPopup(c.in);
        EXPECT_EQ(m.moveMenu, c.moveAndDelete);
        EXPECT_EQ(m.deleteChannel, c.moveAndDelete);
        EXPECT_EQ(m.moveTo, c.moveCopy);
        EXPECT_EQ(m.copyTo, c.moveCopy);
        EXPECT_EQ(m.swapTo, c.swap);
        EXPECT_EQ(m.generalTv, c.tv);
        EXPECT_EQ(m.generalRadio, c.radio);
        EXPECT_EQ(m.propertiesCaption, c.properties);
    }
}

TEST(PopFavRules, UpdateMenuOffersEveryOtherUpdateList) {
    // The third update list leaves out flag 2, itself.
    const PopUFavMenu m = popUFavPopup(grid::kUpdateFavList1 + 2);
    EXPECT_EQ(m.swapTo, (Flags{true, true, false, true, true}));
    EXPECT_EQ(m.propertiesCaption, "Properties");
}
