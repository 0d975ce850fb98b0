// The channel commands: adding, the favourites boxes and titles, the grid openings, read-only rows, refusals.
#include "edit/ChannelEditor.h"
#include "EditFixtures.h"
#include "favourites/PopFavRules.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orbedit;
using edit::ChannelEditor;
using edit::ChannelPanel;
using favourites::FavouriteRow;
using favourites::FavouriteWorkingLists;
namespace grid = favourites::grid;

namespace {

// Collects the slot of each row of grid k in row order, so a grid can be compared with a stored
// list or with another grid as plain numbers.
std::vector<int> gridSlots(const FavouriteWorkingLists& lists, int k) {
    std::vector<int> out;
    for (const FavouriteRow& r : lists.grid(k).rows()) {
        out.push_back(r.slot);
    }
    return out;
}

// Twelve services on four transponders; list 1 holds 3, 5, 3; list 2 holds 5; list 3 is empty.
class ChannelEditing : public ::testing::Test {
protected:
    // Rebuilds all five stored lists before each test: list 4 holds slot 7 and list 5 stays empty,
    // and list k is titled "Title k+1". Edits through the FavouriteList returned by
    // db.favourites(k) reach db, because later checks read them back from db. lists.fill(db) runs
    // last so that the grids mirror the finished lists.
    void SetUp() override {
        const std::vector<std::vector<int>> entries = {{3, 5, 3}, {5}, {}, {7}, {}};
        for (int k = 0; k < 5; ++k) {
            core::FavouriteList list = db.favourites(k);
            list.clear();
            list.setTitle("Title " + std::to_string(k + 1));
            for (int e : entries[static_cast<std::size_t>(k)]) {
                list.append(static_cast<std::uint16_t>(e));
            }
        }
        lists.fill(db);
    }

    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 4, 12, 0);
    FavouriteWorkingLists lists;
    ChannelPanel panel;
};

} // namespace

// The lock box and the title field are set before openAdd runs, to show that opening an add panel
// leaves them alone. openAdd returns an empty optional when nothing is refused, and aIndex 12 is
// the next free slot after the twelve existing services.
TEST_F(ChannelEditing, AddAppendsTheServiceToItsTransponderAndTickedLists) {
    panel.cbLock = true;
    panel.eFav = "kept";
    ASSERT_FALSE(ChannelEditor::openAdd(db, 2, panel));
    EXPECT_EQ(panel.title, "Add Channel");
    EXPECT_EQ(panel.aIndex, 12);
    EXPECT_EQ(panel.eTag, ChannelPanel::kNoOrigin);
    EXPECT_TRUE(panel.cbLock); // the lock box and the title keep what they showed
    EXPECT_EQ(panel.eFav, "kept");
    EXPECT_EQ(panel.serID, "00000");
    EXPECT_EQ(panel.vPid, "0000");
    panel.chName = "New one";
    // Ticks lists 1 and 3 (indices 0 and 2). List 3 starts with no rows, and list 1 already holds
    // 3, 5, 3.
    panel.cFav[0] = true;
    panel.cFav[2] = true;

    // An append moves no existing slot, so the change map for services stays empty. The new
    // service takes slot 12 and names the transponder chosen in openAdd.
    const edit::EditResult result = ChannelEditor::apply(db, lists, panel);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.added);
    EXPECT_EQ(result.slot, 12);
    EXPECT_TRUE(result.change.services.empty());
    EXPECT_EQ(db.serviceCount(), 13);
    const core::ServiceRecord& s = db.service(12);
    EXPECT_EQ(s.index(), 12);
    EXPECT_EQ(s.transponderIndex(), 2);
    EXPECT_EQ(s.serviceName(), "New one");
    EXPECT_EQ(s.serviceType(), 0); // no type picked
    EXPECT_TRUE(s.scrambled());    // no CA flag picked
    EXPECT_TRUE(s.locked());
    EXPECT_EQ(s.providerName(), "");
    // A row at the end of list 1; list 3 showed only its placeholder, which the row takes over.
    EXPECT_EQ(gridSlots(lists, 0), (std::vector<int>{3, 5, 3, 12}));
    EXPECT_EQ(gridSlots(lists, 2), (std::vector<int>{12}));
    EXPECT_EQ(edittest::storedList(db, 0), (std::vector<int>{3, 5, 3, 12}));
    EXPECT_EQ(edittest::storedList(db, 2), (std::vector<int>{12}));
    // Adding never renames a list.
    EXPECT_EQ(db.favourites(0).title(), "Title 1");
}

// The database has one transponder and no services. With an untouched default panel, an add on
// transponder 0 still succeeds and fills slot 0.
TEST(ChannelAdding, EmptyDatabaseFullTableAndNoTransponder) {
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 1, 1, 0, 0);
    FavouriteWorkingLists lists;
    ChannelPanel panel;
    ASSERT_FALSE(ChannelEditor::openAdd(db, 0, panel));
    ASSERT_TRUE(ChannelEditor::apply(db, lists, panel).ok());
    EXPECT_EQ(db.serviceCount(), 1);
    EXPECT_EQ(db.service(0).index(), 0);

    // Transponder 1 does not exist in a database with one transponder, so the add is refused with
    // the noTransponder refusal, a Warning. After transponder 0 is filled with 0xFF bytes, it is
    // refused under a different key.
    EXPECT_EQ(ChannelEditor::openAdd(db, 1, panel), ChannelEditor::noTransponder());
    EXPECT_EQ(ChannelEditor::noTransponder().kind(), edit::Refusal::Kind::Warning);
    db.transponder(0).bytes.fill(0xFF);
    EXPECT_EQ(ChannelEditor::openAdd(db, 0, panel)->key(), "v_020");

    // Each model's table is built already at its capacity: 5000 for Model2 and 8000 for Model1.
    // The refusal text is the looked-up message with the capacity appended in parentheses, so
    // Model2 gives "...to add (5000)".
    for (const auto& [model, capacity] :
         {std::pair{core::ReceiverModel::Model2, 5000}, std::pair{core::ReceiverModel::Model1, 8000}}) {
        core::ChannelDatabase full = testsupport::makeDatabase(model, 1, 1, capacity, 0);
        const std::optional<edit::Refusal> refused = ChannelEditor::openAdd(full, 0, panel);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->text([](const std::string& key) {
            return key == "v_019" ? "Sorry You have reached the maximum number of channels to add " : "";
        }),
                  "Sorry You have reached the maximum number of channels to add (" + std::to_string(capacity) + ")");
        // An add panel left open cannot push the table past its capacity either.
        panel.adding = true;
        panel.transponder = 0;
        // apply repeats the capacity check on an add panel, so it returns the same refusal that
        // openAdd gave and the count stays at capacity.
        EXPECT_EQ(ChannelEditor::apply(full, lists, panel).refusal, refused);
        EXPECT_EQ(full.serviceCount(), capacity);
    }
}

// Slot 5 is held by lists 1 and 2, so both boxes are ticked. The origin is list 2, the highest
// list holding the slot, and its title fills the field. Renaming slot 5 updates its row in both
// grids: row 1 of list 1 (3, 5, 3) and row 0 of list 2.
TEST_F(ChannelEditing, ChangeFromTheChannelListLoadsTheOriginListsTitle) {
    ASSERT_FALSE(ChannelEditor::openChange(db, lists, 5, panel));
    EXPECT_EQ(panel.cFav, (std::array<bool, 5>{true, true, false, false, false}));
    EXPECT_EQ(panel.eTag, 2); // the highest list that holds it
    EXPECT_EQ(panel.eFav, "Title 2");
    EXPECT_EQ(panel.title, "Change Channel Setting");
    EXPECT_TRUE(panel.fromChannelList);
    panel.chName = "Renamed";
    ASSERT_TRUE(ChannelEditor::apply(db, lists, panel).ok());
    // The title is not overwritten with whatever the field showed before; rows show the new name.
    EXPECT_EQ(db.favourites(1).title(), "Title 2");
    EXPECT_EQ(lists.caption(1), "Fav2 - Title 2");
    EXPECT_EQ(lists.grid(0).rows()[1].name, "Renamed");
    EXPECT_EQ(lists.grid(1).rows()[0].name, "Renamed");

    // Slot 12 equals the service count and -1 is negative, so neither names a channel.
    EXPECT_EQ(ChannelEditor::openChange(db, lists, 12, panel), ChannelEditor::noChannel());
    EXPECT_EQ(ChannelEditor::openChange(db, lists, -1, panel), ChannelEditor::noChannel());
}

// Slot 3 sits twice in list 1. Clearing one box removes both rows, from the grid and from the
// stored list, and leaves only 5.
TEST_F(ChannelEditing, UntickingAListThatHoldsTheServiceTwiceRemovesEveryRow) {
    ASSERT_FALSE(ChannelEditor::openChange(db, lists, 3, panel));
    EXPECT_TRUE(panel.cFav[0]);
    panel.cFav[0] = false;
    ASSERT_TRUE(ChannelEditor::apply(db, lists, panel).ok());
    EXPECT_EQ(gridSlots(lists, 0), (std::vector<int>{5}));
    EXPECT_EQ(edittest::storedList(db, 0), (std::vector<int>{5}));
}

TEST_F(ChannelEditing, EveryOpeningTicksTheListsThatHoldTheServiceAndApplyingUnchangedKeepsThemAll) {
    // A stored title with blanks the panel trims: left as it was shown, it is not rewritten either.
    db.favourites(1).setTitle("Title 2  ");
    lists.fill(db);
    using Open = std::function<std::optional<edit::Refusal>(const core::ChannelDatabase&, const FavouriteWorkingLists&,
                                                            ChannelPanel&)>;
    // Builds an opener that clicks grid gridTag on slot 5. The same database and lists are passed
    // as both the main and the update side, so no update data is involved.
    const auto fromGrid = [](int gridTag) -> Open {
        return [gridTag](const core::ChannelDatabase& d, const FavouriteWorkingLists& l, ChannelPanel& p) {
            return ChannelEditor::ChanEditClick(d, d, l, l, gridTag, "Channel 5", 5, p);
        };
    };
    // Each opening names the origin tag it should report. The channel list reports list 2, the
    // highest list holding slot 5. A favourites grid reports its own list number, and the TV and
    // radio grids report their own tags.
    const struct {
        const char* how;
        Open open;
        int origin;
    } openings[] = {
        {"channel list Change",
         [](const core::ChannelDatabase& d, const FavouriteWorkingLists& l, ChannelPanel& p) {
             return ChannelEditor::openChange(d, l, 5, p);
         },
         2},
        {"favList1", fromGrid(grid::kFavList1), 1},
        {"favList2", fromGrid(grid::kFavList1 + 1), 2},
        {"TVList", fromGrid(grid::kTVList), grid::kTVList},
        {"RadioList", fromGrid(grid::kRadioList), grid::kRadioList},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.how);
        // Each case works on copies, so every opening starts from the fixture state, and the
        // originals serve as the expected result. eFav is preset to show that an unchanged apply
        // does not write that text into any title.
        core::ChannelDatabase d = db;
        FavouriteWorkingLists l = lists;
        ChannelPanel p;
        p.eFav = "what the field showed";
        ASSERT_FALSE(o.open(d, l, p));
        EXPECT_EQ(p.cFav, (std::array<bool, 5>{true, true, false, false, false}));
        EXPECT_EQ(p.eTag, o.origin);
        ASSERT_TRUE(ChannelEditor::apply(d, l, p).ok());
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(gridSlots(l, k), gridSlots(lists, k)) << "list " << k + 1;
            EXPECT_EQ(edittest::storedList(d, k), edittest::storedList(db, k)) << "list " << k + 1;
            EXPECT_EQ(d.favourites(k).title(), db.favourites(k).title()) << "list " << k + 1;
        }
    }

    // A list opened from shows its title and takes a new one; the boxes still say where the service stays.
    ASSERT_FALSE(ChannelEditor::ChanEditClick(db, db, lists, lists, grid::kFavList1 + 1, "Channel 5", 5, panel));
    EXPECT_EQ(panel.eFav, "Title 2");
    EXPECT_FALSE(panel.readOnly);
    // The blanks around "  Sport  " are trimmed before the text is stored. Clearing list 1 removes
    // slot 5's row from list 1, leaving 3, 3, while list 2 keeps it.
    panel.eFav = "  Sport  ";
    panel.cFav[0] = false;
    ASSERT_TRUE(ChannelEditor::apply(db, lists, panel).ok());
    EXPECT_EQ(gridSlots(lists, 0), (std::vector<int>{3, 3}));
    EXPECT_EQ(gridSlots(lists, 1), (std::vector<int>{5}));
    EXPECT_EQ(db.favourites(1).title(), "Sport");
    EXPECT_EQ(lists.title(1), "Sport");
    EXPECT_EQ(lists.caption(1), "Fav2 - Sport");

    // A slot the database does not have is no channel to open.
    EXPECT_TRUE(ChannelEditor::ChanEditClick(db, db, lists, lists, grid::kTVList, "x", 40, panel));
}

// Appends 200 entries (slots 0 to 3, repeating) to the empty list 3. Ticking list 3 for slot 8
// still lets apply succeed, but no row or stored entry is added, and the count stays at 200.
TEST_F(ChannelEditing, FullStoredListTakesNoNewRow) {
    core::FavouriteList list = db.favourites(2);
    for (int i = 0; i < 200; ++i) {
        list.append(static_cast<std::uint16_t>(i % 4));
    }
    lists.fill(db);
    ASSERT_FALSE(ChannelEditor::openChange(db, lists, 8, panel));
    panel.cFav[2] = true;
    ASSERT_TRUE(ChannelEditor::apply(db, lists, panel).ok());
    EXPECT_EQ(lists.grid(2).findSlot(8), -1);
    EXPECT_EQ(db.favourites(2).count(), 200);
}

TEST_F(ChannelEditing, UpdateRowsOpenReadOnly) {
    // A separate update database. Slot 4 is given service ID 4444 so that it matches no main
    // service, and update list 4 holds only that slot.
    core::ChannelDatabase update = testsupport::makeDatabase(core::ReceiverModel::Model2, 1, 2, 6, 0);
    update.service(4).setServiceId(4444); // no twin in the main database
    core::FavouriteList ulist = update.favourites(3);
    ulist.clear();
    ulist.setTitle("Update four");
    ulist.append(4);
    FavouriteWorkingLists updateLists;
    // fillUpdate builds grids from the update database against the main one. The row for slot 4
    // comes out flagged fromUpdate and named with the "(*)" prefix.
    updateLists.fillUpdate(update, db);
    const FavouriteRow row = updateLists.grid(3).rows()[0];
    ASSERT_TRUE(row.fromUpdate);
    ASSERT_EQ(row.name, "(*)Channel 4");

    const core::ChannelDatabase before = db;
    // Opening the update row gives a read-only panel. The panel shows the update list's title,
    // ticks only list 4, drops the "(*)" prefix from the name and writes the service ID as "4444".
    ASSERT_FALSE(ChannelEditor::ChanEditClick(db, update, lists, updateLists, grid::kUpdateFavList1 + 3, row.name,
                                              row.slot, panel));
    EXPECT_TRUE(panel.readOnly);
    EXPECT_EQ(panel.eFav, "Update four");
    EXPECT_EQ(panel.cFav, (std::array<bool, 5>{false, false, false, true, false}));
    EXPECT_EQ(panel.chName, "Channel 4");
    EXPECT_EQ(panel.serID, "4444");
    panel.chName = "Changed";
    // A read-only panel cannot be applied: apply fails and the main tables match the copy taken
    // before. cancel clears the read-only flag for the next opening.
    const edit::EditResult result = ChannelEditor::apply(db, lists, panel);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(edittest::sameTables(db, before));
    ChannelEditor::cancel(panel);
    EXPECT_FALSE(panel.readOnly);

    // A "(*)" row copied into a main list opens read-only too, with the update list's title.
    ASSERT_FALSE(
        ChannelEditor::ChanEditClick(db, update, lists, updateLists, grid::kFavList1 + 3, row.name, row.slot, panel));
    EXPECT_TRUE(panel.readOnly);
    EXPECT_EQ(panel.eFav, "Update four");

    // An update list's row that shows its main twin opens the main service as the channel list would.
    ASSERT_FALSE(
        ChannelEditor::ChanEditClick(db, update, lists, updateLists, grid::kUpdateFavList1 + 3, "Channel 5", 5, panel));
    EXPECT_FALSE(panel.readOnly);
    EXPECT_EQ(panel.cFav, (std::array<bool, 5>{true, true, false, false, false}));
    EXPECT_EQ(panel.eTag, 2);
    EXPECT_EQ(panel.eFav, "Title 2");
}
