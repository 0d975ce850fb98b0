/*
 * Tests the TV and radio grids, the text of each grid cell, the option lists that follow the sort
 * kind, and how the satellite choice, refresh, Fill_All and column grouping change the filter and
 * the grids. The fixture builds two satellites with one transponder each and three services, one
 * of them a data service (type 3), and calls Fill_All so every test starts from filled views. The
 * option handlers such as rgSortClick, ComboBox3Change and cbSortSatChange each update the filter
 * and rebuild the grids, which the tests read back right away.
 */
#include "ViewFixture.h"

using namespace orbedit;
using namespace orbedit::views;
using orbedit::views::test::ViewFixture;

namespace {

class GridsAndOptions : public ViewFixture {
protected:
    void SetUp() override {
        addSat(0, "Astra", 192, 2);
        addSat(1, "Hotbird", 130, 2);
        // The arguments after the satellite and index are frequency in kHz, polarization, symbol
        // rate and FEC, shown later as "11778 - V 27500 3/4".
        const int t0 = addTp(0, 1, 11778000, 1, 27500, 3);
        const int t1 = addTp(1, 2, 12000000, 0, 22000, 2);
        // TV One is scrambled and locked with CA code 1, which the CA option list names
        // Mediaguard.
        addService(t0, {"TV One", "Canal", "fra", 1, true, true, 1});
        addService(t0, {"Data", "Canal", "fra", 3, false, false, 0});
        addService(t1, {"TV Two", "RAI", "ita", 1, false, false, 0});
        views.Fill_All();
    }
};

} // namespace

TEST_F(GridsAndOptions, DataServicesInNeitherGridAndEmptyRadioGridKeepsOneRow) {
    // The data service in slot 1 shows in neither grid, and the caption counts only the two TV
    // channels.
    EXPECT_EQ(views.tvGrid().serviceSlots(), (std::vector<int>{0, 2}));
    EXPECT_EQ(views.tvGrid().caption(), " 2 TV channels/Data");
    EXPECT_EQ(views.radioGrid().serviceCount(), 0);
    // With no radio services the grid still keeps one row, and slotAt returns -1 for it.
    EXPECT_EQ(views.radioGrid().dataRowCount(), 1);
    EXPECT_EQ(views.radioGrid().slotAt(0), -1);
    EXPECT_EQ(views.radioGrid().caption(), " 0 Radio Channels");
}

TEST_F(GridsAndOptions, GridCellTexts) {
    // addService derives the IDs from the slot, so slot 0 shows video PID 200, audio PID 300,
    // service ID 100 and PCR PID 400; the satellite column joins the name and the position text
    // with two blanks.
    const std::vector<std::string> expected = {
        "",    "TV One", "$",   "X",   "0", "0", "Canal", "Astra  19.2  E", "11778 - V 27500 3/4",
        "200", "300",    "100", "400", "",  "1", "fra"};
    for (int c = 0; c < gridcol::kCount; ++c) {
        EXPECT_EQ(gridCellText(db, 0, c), expected[c]) << "column " << c;
    }
    // Slot 2 is neither scrambled nor locked: its CA column holds a single blank and its lock
    // column stays empty.
    EXPECT_EQ(gridCellText(db, 2, gridcol::Ca), " ");
    EXPECT_EQ(gridCellText(db, 2, gridcol::Lock), "");
}

TEST_F(GridsAndOptions, OptionListsFollowTheKind) {
    const OptionLists& o = views.options();
    EXPECT_EQ(o.satellites, (std::vector<std::string>{"Tous Satellites", "Astra", "Hotbird"}));
    EXPECT_EQ(o.satelliteIndex, 0);
    EXPECT_FALSE(o.additionalEnabled);

    views.rgSortClick(KindProvider);
    EXPECT_TRUE(views.options().additionalEnabled);
    EXPECT_EQ(views.options().additional, (std::vector<std::string>{"Tous Providers", "Canal", "RAI"}));
    EXPECT_EQ(views.options().additionalIndex, 0);
    // The additional list starts with "Tous Providers", so index 2 picks RAI, the second provider.
    views.ComboBox3Change(2);
    EXPECT_EQ(views.filter().text, "RAI");
    EXPECT_EQ(views.options().additionalIndex, 2);
    EXPECT_EQ(views.tvGrid().serviceSlots(), (std::vector<int>{2}));

    views.rgSortClick(KindCaSystem);
    EXPECT_EQ(views.options().additional, (std::vector<std::string>{"Tous Systèmes", "Mediaguard"}));
    views.rgSortClick(KindLanguage);
    EXPECT_EQ(views.options().additional, (std::vector<std::string>{"Tous Langages", "fra", "ita"}));
}

// cbSortSatChange(2) picks Hotbird: entry 0 of the satellite list is "Tous Satellites", so combo
// index n is satellite n - 1.
TEST_F(GridsAndOptions, SatelliteChoiceResetsKindAndDisablesAdditionalList) {
    views.rgSortClick(KindProvider);
    views.ComboBox3Change(1);
    views.cbSortSatChange(2);
    EXPECT_EQ(views.filter().satellite, 1);
    EXPECT_EQ(views.filter().kind, KindSlotOrder);
    EXPECT_EQ(views.options().sortKind, KindSlotOrder);
    EXPECT_TRUE(views.options().additional.empty());
    EXPECT_FALSE(views.options().additionalEnabled);
    EXPECT_EQ(views.options().satelliteIndex, 2);
    EXPECT_EQ(views.tvGrid().serviceSlots(), (std::vector<int>{2}));
}

TEST_F(GridsAndOptions, RefreshKeepsSatelliteAndResetsKind) {
    views.cbSortSatChange(1);
    views.rgSortClick(KindNameDesc);
    views.BtnRefreshClick();
    EXPECT_EQ(views.filter().satellite, 0);
    EXPECT_EQ(views.filter().kind, KindSlotOrder);
    EXPECT_EQ(views.options().satelliteIndex, 1);
    // Satellite 0 holds TV One and the data service, and the grid shows only TV One.
    EXPECT_EQ(views.tvGrid().serviceSlots(), (std::vector<int>{0}));
}

TEST_F(GridsAndOptions, FillAllResetsTheFilterAndFillsGridsWithEverySatellite) {
    views.pcByChange(PageTransponder);
    views.cbSortSatChange(1);
    views.Fill_All();
    EXPECT_EQ(views.filter(), ViewFilter{});
    EXPECT_EQ(views.tvGrid().serviceSlots(), (std::vector<int>{0, 2}));
}

TEST_F(GridsAndOptions, GroupingColumnsShiftPastTheGroupedColumn) {
    EXPECT_FALSE(views.TVListRightClickCell(1, 3)); // only the header row groups
    EXPECT_FALSE(views.groupButtonsEnabled());
    EXPECT_TRUE(views.TVListRightClickCell(0, 2));
    EXPECT_EQ(views.groupColumn(), 2);
    EXPECT_TRUE(views.groupButtonsEnabled());
    // The grouped grid no longer shows column 2: its third shown column is grid column 4.
    EXPECT_TRUE(views.TVListRightClickCell(0, 3));
    EXPECT_EQ(views.groupColumn(), 4);
    // Columns before the grouped one keep their number; the grouped column's own place names its successor.
    EXPECT_TRUE(views.TVListRightClickCell(0, 1));
    EXPECT_EQ(views.groupColumn(), 1);
    EXPECT_TRUE(views.TVListRightClickCell(0, 1));
    EXPECT_EQ(views.groupColumn(), 2);
    views.UnGroupBtnClick();
    EXPECT_EQ(views.groupColumn(), -1);
    // Ungrouping sets the group column back to -1 and turns the group buttons off again.
    EXPECT_FALSE(views.groupButtonsEnabled());
}
