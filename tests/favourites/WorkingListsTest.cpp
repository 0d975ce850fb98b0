// The working lists: filling, writing back, row operations and the rows after deletions.
#include "favourites/FavouriteColumns.h"
#include "favourites/FavouriteWorkingLists.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

using namespace orbedit;
using core::ReceiverModel;
using favourites::FavouriteGrid;
using favourites::FavouriteRow;
using favourites::FavouriteWorkingLists;

namespace {

// Stored for a position that names no service: rebuild writes it for rows that are not entries and
// for a lone blank placeholder.
constexpr std::uint16_t kNone = core::FavouriteList::kNoEntry;

// Stored list k as (count, entries among the count).
std::vector<std::uint16_t> stored(core::ChannelDatabase& db, int k) {
    // Entries are read up to count(), so stored kNone values show up in the result.
    const core::FavouriteList list = db.favourites(k);
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < list.count(); ++i) {
        out.push_back(list.entry(i));
    }
    return out;
}

// A blank placeholder row shows as -1 here, as the DropRows case for an emptied list expects.
std::vector<int> slots(const FavouriteGrid& g) {
    std::vector<int> out;
    for (const FavouriteRow& r : g.rows()) {
        out.push_back(r.slot);
    }
    return out;
}

// The tests read these changes back from db, so writing through the list from favourites(k)
// changes the database's list k.
void setList(core::ChannelDatabase& db, int k, const std::vector<std::uint16_t>& entries, const std::string& title) {
    core::FavouriteList list = db.favourites(k);
    list.clear();
    list.setTitle(title);
    for (auto e : entries) {
        list.append(e);
    }
}

class WorkingLists : public ::testing::Test {
protected:
    // Every list is first emptied and titled T1 to T5, then lists 0 and 1 get slots 1 2 3 as News
    // and 4 5 as Sport; fill copies them into the grids each test starts from.
    void SetUp() override {
        for (int k = 0; k < 5; ++k) {
            setList(db, k, {}, "T" + std::to_string(k + 1));
        }
        setList(db, 0, {1, 2, 3}, "News");
        setList(db, 1, {4, 5}, "Sport");
        lists.fill(db);
    }
    FavouriteRow row(int slot) const { return FavouriteRow::forService(db, slot); }

    // Model1 with 3 satellites, 12 transponders and 20 services, so slot 19999 lies far outside
    // the table.
    core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 20, 0);
    FavouriteWorkingLists lists;
};

} // namespace

TEST_F(WorkingLists, FillGivesEmptyListsOneBlankRowAndTitledCaptions) {
    EXPECT_EQ(slots(lists.grid(0)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lists.grid(0).rows()[0].name, "Channel 1");
    // An empty stored list still shows one row, the blank placeholder.
    ASSERT_EQ(lists.grid(2).dataRowCount(), 1);
    EXPECT_TRUE(lists.grid(2).onlyBlankPlaceholder());
    EXPECT_EQ(lists.caption(0), "Fav1 - News");
    EXPECT_EQ(lists.caption(2), "Fav3 - T3");

    // With every list empty the captions carry no titles.
    for (int k = 0; k < 5; ++k) {
        setList(db, k, {}, "T");
    }
    // A row goes into grid 5 before filling again; the last check expects the bin to hold only its
    // placeholder afterwards.
    lists.grid(5).appendRow(row(1));
    lists.fill(db);
    // With all five lists empty no caption carries a title, not even "T".
    EXPECT_EQ(lists.caption(2), "Fav3");
    // The channel editor renames one list: only its caption changes.
    lists.setTitleShown(1, "Kids");
    EXPECT_EQ(lists.caption(1), "Fav2 - Kids");
    EXPECT_EQ(lists.caption(2), "Fav3");
    EXPECT_TRUE(lists.grid(FavouriteWorkingLists::kBin).onlyBlankPlaceholder()) << "a fill empties the bin";
}

TEST_F(WorkingLists, RebuildSkipsRowsThatAreNotEntriesButCountsThem) {
    auto& rows = lists.grid(0).rows();
    // Four non-entry rows are added: a blank one in front and three after the services, one marked
    // as from an update and one whose slot lies outside the 20-service table.
    rows.insert(rows.begin(), FavouriteRow::blank());
    rows.push_back({"(empty)", 0, 7, false});
    rows.push_back({"(*)Elsewhere", 0, 8, true});
    rows.push_back({"Gone", 0, 19999, false}); // a slot outside the table names nothing
    lists.rebuild(db);
    // Each of the four keeps its place as kNone, so the count is 7 and the services stay at
    // positions 1 to 3.
    EXPECT_EQ(stored(db, 0), (std::vector<std::uint16_t>{kNone, 1, 2, 3, kNone, kNone, kNone}));
    EXPECT_EQ(db.favourites(0).title(), "News");
    // A lone blank placeholder is saved as count 1 with no service, the empty files' form.
    EXPECT_EQ(stored(db, 2), (std::vector<std::uint16_t>{kNone}));
    // The next load drops what names no service.
    lists.fill(db);
    // After the reload the kNone entries are gone and only the three services remain.
    EXPECT_EQ(slots(lists.grid(0)), (std::vector<int>{1, 2, 3}));
}

TEST(WorkingListsCapacity, OnlyTheModelsListLengthIsWritten) {
    // Model2 holds 200 entries per list, Model1 500; 550 rows from slot 599 down to 50 go into
    // grid 3.
    for (auto [model, capacity] : {std::pair{ReceiverModel::Model2, 200}, std::pair{ReceiverModel::Model1, 500}}) {
        core::ChannelDatabase db = testsupport::makeDatabase(model, 2, 4, 600, 0);
        FavouriteWorkingLists lists;
        lists.fill(db);
        auto& rows = lists.grid(3).rows();
        rows.clear();
        for (int s = 0; s < 550; ++s) {
            rows.push_back(FavouriteRow::forService(db, 599 - s));
        }
        lists.rebuild(db);
        const auto list = db.favourites(3);
        // Model2 writes 200 entries, 599 down to 400; Model1 writes 500, 599 down to 100; the last
        // entry is always 599 minus (count - 1).
        ASSERT_EQ(list.count(), std::min(capacity, 550));
        EXPECT_EQ(list.entry(0), 599);
        EXPECT_EQ(list.entry(list.count() - 1), 599 - (list.count() - 1));
        EXPECT_EQ(lists.grid(3).dataRowCount(), 550) << "the grid itself keeps every row";
    }
}

TEST_F(WorkingLists, CopyIntoAnEmptyListKeepsTheBlankRowFirst) {
    // appendRow on a list showing only its placeholder adds after it, so two rows show and the
    // blank one is saved as kNone in front.
    lists.grid(2).appendRow(row(9));
    ASSERT_EQ(lists.grid(2).dataRowCount(), 2);
    EXPECT_TRUE(lists.grid(2).rows()[0].name.empty());
    lists.rebuild(db);
    EXPECT_EQ(stored(db, 2), (std::vector<std::uint16_t>{kNone, 9}));
    // The channel editor's add takes the blank row over instead.
    lists.grid(3).addServiceRow(row(9));
    EXPECT_EQ(slots(lists.grid(3)), (std::vector<int>{9}));
}

TEST_F(WorkingLists, RemovingTheLastRowLeavesTheBlankPlaceholder) {
    // The positions include a duplicate and 7, beyond the two rows; both rows still go and the
    // placeholder comes back.
    lists.grid(1).removeRows({0, 1, 1, 7});
    EXPECT_TRUE(lists.grid(1).onlyBlankPlaceholder());
}

TEST_F(WorkingLists, DropRows) {
    // target and source are list indices, before the row position the drop goes in front of (-1
    // appends), and inserted the positions the dropped rows end at.
    struct Case {
        const char* what;
        int target, before, source;
        std::vector<int> sourcePositions;
        bool move;
        std::vector<int> list1, list2, inserted;
    };
    // Each case starts from a fresh fill, list 0 as 1 2 3 and list 1 as 4 5. Slot 1 dropped before
    // position 3 of its own list ends at position 2, giving 2 3 1. Moving both rows of list 1 into
    // list 0 before position 2 gives 1 2 4 5 3 and leaves list 1 with only its placeholder, -1.
    const std::vector<Case> cases = {
        {"move to the front of another list", 1, 0, 0, {0, 2}, true, {2}, {1, 3, 4, 5}, {0, 1}},
        {"copy keeps the source", 1, 1, 0, {1}, false, {1, 2, 3}, {4, 2, 5}, {1}},
        {"drop below the rows appends", 1, -1, 0, {2}, true, {1, 2}, {4, 5, 3}, {2}},
        {"reorder inside a list: down", 0, 3, 0, {0}, true, {2, 3, 1}, {4, 5}, {2}},
        {"reorder inside a list: up", 0, 0, 0, {1, 2}, true, {2, 3, 1}, {4, 5}, {0, 1}},
        {"a whole list onto itself stays without a blank row", 1, 0, 1, {0, 1}, true, {1, 2, 3}, {4, 5}, {0, 1}},
        {"an emptied list gets the blank row", 0, 2, 1, {0, 1}, true, {1, 2, 4, 5, 3}, {-1}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lists.fill(db);
        std::vector<FavouriteRow> rows = lists.grid(c.source).rowsAt(c.sourcePositions);
        EXPECT_EQ(lists.dropRows(c.target, c.before, rows, c.source, c.sourcePositions, c.move), c.inserted);
        EXPECT_EQ(slots(lists.grid(0)), c.list1);
        EXPECT_EQ(slots(lists.grid(1)), c.list2);
    }
}

TEST_F(WorkingLists, AMoveWhoseRowsChangedMeanwhileDoesNothing) {
    // row(2) is what was dragged from position 1 before the change; after row 0 goes, position 1
    // holds slot 3, so the drop must leave both lists as they are.
    const std::vector<FavouriteRow> dragged = {row(2)};
    lists.grid(0).removeRows({0}); // the list changed under the drag: row 1 is now slot 3
    EXPECT_TRUE(lists.dropRows(1, 0, dragged, 0, {1}, true).empty());
    EXPECT_EQ(slots(lists.grid(0)), (std::vector<int>{2, 3}));
    EXPECT_EQ(slots(lists.grid(1)), (std::vector<int>{4, 5}));
    // A position outside the list is refused the same way.
    EXPECT_TRUE(lists.dropRows(1, 0, dragged, 0, {7}, true).empty());
}

TEST_F(WorkingLists, ShiftRowsMovesABlockAndStopsAtTheEdges) {
    // The cases run in order on the same grid, each starting from the previous result.
    auto& g = lists.grid(0);
    g.appendRow(row(4));
    g.appendRow(row(5)); // 1 2 3 4 5
    struct Case {
        std::vector<int> selected;
        int delta;
        std::vector<int> after, positions;
    };
    // Selected positions may be unsorted. The third case shifts positions 1 and 3 of 2 3 1 4 5
    // down one: slot 3 passes slot 1 and slot 4 passes slot 5, giving 2 1 3 5 4 with the block now
    // at 2 and 4. At the top or bottom nothing moves and the same positions come back.
    const std::vector<Case> cases = {
        {{1, 2}, -1, {2, 3, 1, 4, 5}, {0, 1}},
        {{0, 1}, -1, {2, 3, 1, 4, 5}, {0, 1}}, // at the top: nothing moves
        {{3, 1}, 1, {2, 1, 3, 5, 4}, {2, 4}},
        {{4}, 1, {2, 1, 3, 5, 4}, {4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.shiftRows(c.selected, c.delta), c.positions);
        EXPECT_EQ(slots(g), c.after);
    }
}

TEST_F(WorkingLists, RowsFollowTheirServicesWhenServicesAreDeleted) {
    // Grid 2 holds services 7 and 4 and an update row naming slot 4, grid 3 only service 4, the
    // bin services 4 and 9.
    lists.grid(2).rows() = {row(7), row(4), FavouriteRow{"(*)Update", 0, 4, true}};
    lists.grid(3).rows() = {row(4)};
    lists.grid(FavouriteWorkingLists::kBin).rows() = {row(4), row(9)};
    // Deleting slot 4 removes its rows and moves later slots down one: 7 becomes 6 and 9 becomes
    // 8; the update row keeps slot 4, and list 0, all below 4, is untouched.
    lists.servicesDeleted({4}, 10);
    ASSERT_EQ(slots(lists.grid(2)), (std::vector<int>{6, 4}));
    EXPECT_EQ(lists.grid(2).rows()[0].name, "Channel 7 HD") << "still the same service";
    EXPECT_TRUE(lists.grid(2).rows()[1].fromUpdate) << "update rows name update slots and are left alone";
    EXPECT_TRUE(lists.grid(3).onlyBlankPlaceholder());
    EXPECT_EQ(slots(lists.grid(FavouriteWorkingLists::kBin)), (std::vector<int>{8}));
    EXPECT_EQ(slots(lists.grid(0)), (std::vector<int>{1, 2, 3}));
}

TEST_F(WorkingLists, RowsOfADeletedSatelliteGoAndLaterSatellitesMoveDown) {
    // Services s sit on transponder s % 12, which sits on satellite (s % 12) % 3.
    lists.grid(0).rows() = {row(0), row(1), row(2), row(3)};
    lists.satelliteDeleted(1);
    // Service 1 goes with satellite 1 and the slots stay as they were; service 2's satellite drops
    // from 2 to 1 and service 3 stays on 0.
    ASSERT_EQ(slots(lists.grid(0)), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(lists.grid(0).rows()[1].satellite, 1);
    EXPECT_EQ(lists.grid(0).rows()[2].satellite, 0);
}

TEST(UpdateWorkingLists, EntriesShowTheirMainTwinOrTheMarkedUpdateService) {
    // The update file is Model2 and main Model1, with equal counts of satellites, transponders and
    // services to start with.
    core::ChannelDatabase main = testsupport::makeDatabase(ReceiverModel::Model1, 3, 6, 12, 0);
    core::ChannelDatabase update = testsupport::makeDatabase(ReceiverModel::Model2, 3, 6, 12, 0);
    // Update service 5 has its twin in main slot 5; service 6 sits on a satellite at another position; service 7
    // has another service ID.
    core::SatelliteRecord moved = update.satellite(0);
    // Moving update satellite 0 to 777 tenths puts the update services on it, such as 6, at a
    // position main lacks.
    moved.setPosition(777);
    update.setSatellite(0, moved);
    update.service(7).setServiceId(4242);
    setList(update, 0, {5, 6, 7}, "Upd");
    FavouriteWorkingLists lists;
    lists.setUpdateRole(true);
    // With the update role a fill takes both databases; an update entry shows as its main twin
    // when one is found and as a marked update row otherwise.
    lists.fillUpdate(update, main);
    const auto& rows = lists.grid(0).rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], FavouriteRow::forService(main, 5));
    EXPECT_EQ(rows[1].name, "(*)Channel 6"); // service 6 sits on satellite 0, now elsewhere
    EXPECT_TRUE(rows[1].fromUpdate);
    EXPECT_EQ(rows[2].name, "(*)Channel 7 HD");
    EXPECT_EQ(lists.caption(0), "Fav1(U) - Upd");

    // Of two twins, the first in slot order: main service 2 sits on the satellite of service 5 and takes its
    // PIDs and service ID.
    core::ServiceRecord twin = main.service(5);
    twin.setTransponderIndex(main.service(2).transponderIndex());
    main.putService(2, twin);
    lists.fillUpdate(update, main);
    EXPECT_EQ(lists.grid(0).rows()[0], FavouriteRow::forService(main, 2));

    // Filled without the main database, no update entry may pass for the main service in the same slot.
    lists.fill(update);
    ASSERT_EQ(lists.grid(0).dataRowCount(), 3);
    for (const FavouriteRow& r : lists.grid(0).rows()) {
        EXPECT_TRUE(r.fromUpdate);
        EXPECT_FALSE(r.isEntry());
    }
}

TEST(FavouriteColumnsTexts, ServiceRowsShowTheirRecordPlaceholdersOnlyTheirName) {
    core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 20, 0);
    db.service(8).setLocked(true);
    // texts returns one string per column, indexed from 0; these values come from service 8's
    // record in the sample database, locked just before.
    const auto t = favourites::FavouriteColumns::texts(FavouriteRow::forService(db, 8), db, db);
    EXPECT_EQ(t[1], "Channel 8");
    EXPECT_EQ(t[2], "$");
    EXPECT_EQ(t[3], "X");
    EXPECT_EQ(t[4], "2");
    EXPECT_EQ(t[5], "8");
    EXPECT_EQ(t[6], "Canal+");
    EXPECT_EQ(t[7], "Sat 2  2.5  E");
    EXPECT_EQ(t[8], favourites::FavouriteColumns::transponderText(db.transponder(8)));
    EXPECT_EQ(t[11], "1008");
    EXPECT_EQ(t[13], "G");
    EXPECT_EQ(t[14], "9");
    EXPECT_EQ(t[15], "ara");
    // A row named "(empty)" gets only its name in column 1, the rest left as the Texts default.
    EXPECT_EQ(favourites::FavouriteColumns::texts({"(empty)", 0, 8, false}, db, db),
              (favourites::FavouriteColumns::Texts{"", "(empty)"}));

    core::TransponderRecord tp;
    // The frequency is given in kHz and shown in MHz; between the two checks only the tuning value
    // changes, and with it the polarisation letter and the last part.
    tp.setFrequency(11778000);
    tp.setSymbolRate(27500);
    tp.setTuning(0x38 | 3);
    EXPECT_EQ(favourites::FavouriteColumns::transponderText(tp), "11778 - V 27500 3/4");
    tp.setTuning(0x30 | 6);
    EXPECT_EQ(favourites::FavouriteColumns::transponderText(tp), "11778 - H 27500 Auto");
}
