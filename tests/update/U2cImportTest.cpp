// FillAllList's cleaning and PrepareAllList's renumbering.
#include "U2cTablesFixture.h"
#include "update/U2cImport.h"
#include "update/U2cPanel.h"

#include <gtest/gtest.h>

using namespace orbedit;
using namespace orbedit::update::test;
using update::U2cImport;

namespace {

// Transponder rows with a blank satellite column are dropped. Channel rows go when their video
// column is blank or the row is too short to hold it. A blank provider becomes "-empty-" only
// where the satellite column is filled.
TEST(U2cImport, CleaningDropsRowsWithoutTransponderOrPidsAndNamesBlankProviders) {
    update::U2cTables t;
    // The middle row's satellite column holds only spaces, so the rows with ids 1 and 3 survive in
    // order.
    t.transponders = table({tpRow("1", "1"), tpRow("  ", "2"), tpRow("1", "3")});
    t.channels = table({
        chRow("TV", "Kept", "1", "0", "101", "  "), // blank provider beside a satellite: "-empty-"
        chRow("TV", "No video", "1", "0", " "),
        {"TV", "Short row", "", "N", "1", "0"},
        chRow("TV", "No satellite", "", "0", "101", ""), // provider stays blank: its satellite column is empty
    });
    U2cImport::clean(t);
    ASSERT_EQ(t.transponders.rowCount(), 2u);
    EXPECT_EQ(t.transponders.cell(1, 3), "3");
    // Of the four channel rows, "No video" (a space for its video PID) and the six-field row are
    // removed.
    ASSERT_EQ(t.channels.rowCount(), 2u);
    EXPECT_EQ(t.channels.cell(0, 6), "-empty-");
    EXPECT_EQ(t.channels.cell(1, 1), "No satellite");
    EXPECT_EQ(t.channels.cell(1, 6), "");
}

// Only satellites marked "**" get new numbers 0, 1, ... in row order. A transponder or channel row
// is renumbered only when its satellite text equals a marked tag exactly.
TEST(U2cImport, MarkedSatellitesAndTheirRowsAreNumberedInRowOrderComparedAsText) {
    update::U2cTables t;
    t.satellites = table({kSatHeader, satRow("Sat A/B", "192", "7", "**"), satRow("Other", "130", "9", ""),
                          satRow("Third", "-50", "12", "**")});
    t.transponders = table({tpRow("7", "1"), tpRow("12", "2"), tpRow("1007", "3"), tpRow("07", "4"), tpRow("9", "5")});
    t.channels = table({chRow("TV", "a", "12", "1"), chRow("TV", "b", "7", "0"), chRow("TV", "c", "9", "4")});
    update::U2cPanel panel;
    const update::U2cRenumbering n = U2cImport::PrepareAllList(t, &panel);

    EXPECT_EQ(n.markedSatellites, 2);
    EXPECT_EQ(t.satellites.cell(1, 5), "0");
    EXPECT_EQ(t.satellites.cell(1, 1), "Sat A B");
    EXPECT_EQ(t.satellites.cell(2, 5), "9");
    EXPECT_EQ(t.satellites.cell(3, 5), "1");
    // Tags are matched as text: "1007" and "07" do not match tag "7", and "9" belongs to the
    // unmarked satellite, so those rows stay as they were.
    const char* const tpSats[] = {"0", "1", "1007", "07", "9"};
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(t.transponders.cell(r, 2), tpSats[r]) << "row " << r;
    }
    EXPECT_EQ(n.transponderRows, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(t.channels.cell(0, 4), "1");
    EXPECT_EQ(t.channels.cell(1, 4), "0");
    EXPECT_EQ(n.channelRows, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(panel.bar(update::U2cBar::Satellites).label, "Sat 3");
    EXPECT_EQ(panel.bar(update::U2cBar::Channels).maximum, 3);
}

TEST(U2cImport, ANewNumberNeverTakesOverTheRowsOfAnotherSatellite) {
    // The first marked satellite's tag 5 becomes 0, the second's tag 0 becomes 1: each keeps its own rows, and a
    // second satellite with an already used tag gets none.
    update::U2cTables t;
    t.satellites = table({kSatHeader, satRow("Five", "10", "5", "**"), satRow("Zero", "20", "0", "**"),
                          satRow("Five again", "30", "5", "**")});
    t.transponders = table({tpRow("5", "1"), tpRow("0", "2"), tpRow("5", "3")});
    U2cImport::PrepareAllList(t);
    // Each row is rewritten once from its original text, so row 0, turned from 5 to 0, is not then
    // taken by the Zero satellite's change from 0 to 1.
    EXPECT_EQ(t.transponders.cell(0, 2), "0");
    EXPECT_EQ(t.transponders.cell(1, 2), "1");
    // The third row, also tagged 5, goes to the first Five. "Five again" is numbered 2 but keeps
    // no rows.
    EXPECT_EQ(t.transponders.cell(2, 2), "0");
    EXPECT_EQ(t.satellites.cell(3, 5), "2");
}

} // namespace
