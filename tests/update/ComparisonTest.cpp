/*
 * Exercises UpdateComparison, the fixture's cmp over its main and update databases, through its
 * list events. FillUpdateSatList fills the satellite list, and a satellite click (select) fills
 * the transponder list and the TV and radio grids. Item clicks, keys and anchor clicks then change
 * the selection, the ticks and the only-new filter. Each transponder entry carries a state, Plain,
 * New or Empty (shown aqua), read back through entryState and stateOf, while tpEntry, stateOf and
 * tickedOf look entries up by their "MHz pol SR" key text. The free functions PositionText,
 * ChannelKey and findNearTransponder are checked directly as well.
 */
#include "update/UpdateMatching.h"
#include "views/ViewTexts.h"

#include "UpdateFixture.h"

namespace orbedit::update::test {
namespace {

using ComparisonTest = UpdateFixture;

// Positions are in tenths: 192 gives 19.2 and 5 gives 0.5. Direction 2 appends E, 1 appends W and
// 0 appends nothing. The channel key is the position with its hemisphere letter attached, then " -
// " and the channel's numbers.
TEST_F(ComparisonTest, PositionAndChannelKeysCarryTheHemisphere) {
    struct Case {
        int position;
        int direction;
        const char* positionText;
        const char* channelKey;
    } const cases[] = {
        {192, 2, "19.2  E", "19.2E - 100 101 102"},
        {300, 1, "30.0  W", "30.0W - 100 101 102"},
        {192, 0, "19.2  ", "19.2 - 100 101 102"},
        {5, 2, "0.5  E", "0.5E - 100 101 102"},
    };
    // A fresh database per case keeps slot 0 pointing at that case's satellite and service.
    for (const Case& c : cases) {
        core::ChannelDatabase db;
        addSat(db, 0, "S", c.position, c.direction);
        addChannel(db, addTp(db, 0, 11778), 100);
        EXPECT_EQ(views::PositionText(db.satellite(0)), c.positionText);
        EXPECT_EQ(ChannelKey(db.satellite(0), db.service(0)), c.channelKey);
    }
}

// Update slot 0 shares "19.2  E" with main slot 0 despite its different name, so it is Plain.
// Update slot 1 shows "13.0  E", while main slot 1 shows "13.0" with no hemisphere, so it is New
// and the header counts one new.
TEST_F(ComparisonTest, SatellitesMatchByPositionTextNotByName) {
    addSat(main, 0, "Astra 1KR", 192, 2);
    addSat(main, 1, "Hotbird", 130, 0); // 13.0 without hemisphere
    addSat(update, 0, "  Something else ", 192, 2);
    addSat(update, 1, "Hotbird", 130, 2); // 13.0  E
    addTp(update, 1, 11000);
    cmp.FillUpdateSatList();

    ASSERT_EQ(cmp.satList().count(), 2);
    EXPECT_EQ(cmp.satList().header(), "2 Sat. (1 new)");
    const views::ListEntry& same = cmp.satList().entry(cmp.satList().indexOfTag(0));
    EXPECT_EQ(same.caption, "Something else");
    EXPECT_EQ(same.info, "19.2  E");
    EXPECT_EQ(entryState(same), EntryState::Plain);
    const views::ListEntry& other = cmp.satList().entry(cmp.satList().indexOfTag(1));
    EXPECT_EQ(other.notes, "13.0  E   (1 transponders)");
    EXPECT_EQ(entryState(other), EntryState::New);

    // The start button caption keeps the untrimmed name with its spaces, while the list caption is
    // trimmed.
    cmp.M_SatListItemClick(cmp.satList().indexOfTag(0));
    EXPECT_EQ(cmp.mainTwin(), 0);
    EXPECT_TRUE(cmp.startButtonShown());
    EXPECT_EQ(cmp.startButtonCaption(), "Start Update for   Something else ");
}

// The main satellite holds 11778 H 27500: the update's transponders within 1 MHz of the same polarisation and
// symbol rate exist already, the others are new.
TEST_F(ComparisonTest, NearFrequenciesOfTheSameKeyAreNotNew) {
    // The main transponder has a channel, so no entry here can turn aqua; only Plain or New
    // occurs.
    addSat(main, 0, "Main");
    addChannel(main, addTp(main, 0, 11778, 'H', 27500), 100);
    addSat(update, 0, "Upd");
    struct Case {
        int mhz;
        char pol;
        int sr;
        EntryState state;
    } const cases[] = {
        {11777, 'H', 27500, EntryState::Plain}, {11778, 'H', 27500, EntryState::Plain},
        {11779, 'H', 27500, EntryState::Plain}, {11778, 'V', 27500, EntryState::New},
        {11778, 'H', 22000, EntryState::New},   {11780, 'H', 27500, EntryState::New},
        {11776, 'H', 27500, EntryState::New},
    };
    // 11777 and 11779 lie 1 MHz from 11778 and match, while 11776 and 11780 lie 2 MHz away and are
    // new. A different polarisation or symbol rate is new at any frequency. That gives 4 new out
    // of 7.
    for (const Case& c : cases) {
        addTp(update, 0, c.mhz, c.pol, c.sr);
    }
    select(0);

    EXPECT_EQ(cmp.tpList().header(), "7 Fréq. (dont 4 new)");
    for (const Case& c : cases) {
        const std::string key = std::to_string(c.mhz) + " " + c.pol + " " + std::to_string(c.sr);
        EXPECT_EQ(stateOf(key), c.state) << key;
        // Filling the list ticks exactly the New entries.
        EXPECT_EQ(tickedOf(key), c.state == EntryState::New) << key;
    }
    const views::ListEntry& e = cmp.tpList().entry(tpEntry("11778 V 27500"));
    EXPECT_EQ(e.caption, "11778 V 27500 3/4");
    EXPECT_EQ(e.info, "11778");
    EXPECT_EQ(e.colour, kNewColour);
    // The entry tag indexes satelliteTransponders. For the V entry, the fourth transponder added,
    // the stored slot is 3.
    EXPECT_EQ(cmp.satelliteTransponders()[static_cast<std::size_t>(e.tag)], 3);
}

// With no main twin, every transponder is New and every type-1 and type-2 channel of the satellite
// is listed, whichever transponder carries it.
TEST_F(ComparisonTest, NewSatelliteListsEveryTransponderAndItsTvAndRadioChannels) {
    addSat(main, 0, "Main", 192);
    addSat(update, 0, "Upd", 282);
    const int a = addTp(update, 0, 11778);
    const int b = addTp(update, 0, 12000, 'V');
    const int tv = addChannel(update, a, 100, 1);
    const int radio = addChannel(update, b, 200, 2);
    addChannel(update, b, 300, 3); // data: never listed
    const int tv2 = addChannel(update, b, 400, 1);
    select(0);

    EXPECT_EQ(cmp.mainTwin(), -1);
    EXPECT_EQ(cmp.tpList().header(), "2 Fréq. (dont 2 new)");
    EXPECT_EQ(stateOf("11778 H 27500"), EntryState::New);
    EXPECT_EQ(stateOf("12000 V 27500"), EntryState::New);
    EXPECT_EQ(slotsOf(cmp.tvGrid()), (std::vector<int>{tv, tv2}));
    EXPECT_EQ(slotsOf(cmp.radioGrid()), (std::vector<int>{radio}));
    // The whole-satellite captions differ in form from the narrowed caption checked after the
    // transponder click.
    EXPECT_EQ(cmp.tvGrid().caption(), " 2 TV channels/Data.");
    EXPECT_EQ(cmp.radioGrid().caption(), " 1 Radio Channels");

    // A transponder entry narrows both grids to its transponder.
    cmp.M_TpListItemClick(tpEntry("12000 V 27500"));
    EXPECT_EQ(slotsOf(cmp.tvGrid()), (std::vector<int>{tv2}));
    EXPECT_EQ(slotsOf(cmp.radioGrid()), (std::vector<int>{radio}));
    EXPECT_EQ(cmp.tvGrid().caption(), "1 TV channels");
    EXPECT_EQ(updateGridCellText(update, cmp.tvGrid().visibleRows()[0], ugridcol::TransponderSlot), std::to_string(b));
    EXPECT_EQ(updateGridCellText(update, cmp.tvGrid().visibleRows()[0], ugridcol::Slot), std::to_string(tv2));
    EXPECT_EQ(updateGridCellText(update, cmp.tvGrid().visibleRows()[0], ugridcol::Transponder), "12000 - V 27500 3/4");
    EXPECT_EQ(updateGridCellText(update, cmp.tvGrid().visibleRows()[0], ugridcol::ServiceId), "400");
}

// Channels whose key matches a channel of the main twin are left out. fresh differs in its service
// number, so only it is listed, and the known radio channel leaves the radio grid empty.
TEST_F(ComparisonTest, ChannelsTheMainTwinHasAreNotListed) {
    addSat(main, 0, "Main");
    const int mt = addTp(main, 0, 11778);
    addChannel(main, mt, 100);
    addChannel(main, mt, 200, 2);
    addSat(update, 0, "Upd");
    const int ut = addTp(update, 0, 11778);
    addChannel(update, ut, 100);                   // same key: known
    addChannel(update, ut, 200, 2);                // same key: known
    const int fresh = addChannel(update, ut, 101); // other PIDs: new
    select(0);

    EXPECT_EQ(slotsOf(cmp.tvGrid()), (std::vector<int>{fresh}));
    EXPECT_TRUE(slotsOf(cmp.radioGrid()).empty());
}

// A plain entry whose main transponder has no channel while the update lists channels for it turns aqua and
// ticked; with channels on the main side, or none to add, it stays plain.
TEST_F(ComparisonTest, PlainEntriesOfEmptyMainTranspondersTurnAqua) {
    // 11001 lies within 1 MHz of the empty main 11000 and brings a TV channel, so it turns Empty
    // and ticked. 11500 matches a main transponder that has a channel. For 12000 the update offers
    // only a type-3 channel, which fills no grid row, so it stays Plain.
    addSat(main, 0, "Main");
    addTp(main, 0, 11000);                       // empty on the main side
    addChannel(main, addTp(main, 0, 11500), 50); // with a channel
    addTp(main, 0, 12000);                       // empty, but nothing new for it
    addSat(update, 0, "Upd");
    addChannel(update, addTp(update, 0, 11001), 100);
    addChannel(update, addTp(update, 0, 11500), 200);
    addChannel(update, addTp(update, 0, 12000), 300, 3); // data only: no grid row
    select(0);

    EXPECT_EQ(stateOf("11001 H 27500"), EntryState::Empty);
    EXPECT_TRUE(tickedOf("11001 H 27500"));
    EXPECT_EQ(cmp.tpList().entry(tpEntry("11001 H 27500")).colour, kEmptyColour);
    EXPECT_EQ(stateOf("11500 H 27500"), EntryState::Plain);
    EXPECT_EQ(stateOf("12000 H 27500"), EntryState::Plain);
}

// 11778 H and 11778 V on one main satellite: an entry only ever matches the transponder of its own polarisation.
TEST_F(ComparisonTest, AquaMatchesTheTransponderOfTheSamePolarisation) {
    // Each round empties the other main polarisation. The near match must be v both times, and the
    // entry is Empty only when v itself has no channel.
    for (const bool emptyIsVertical : {true, false}) {
        SCOPED_TRACE(emptyIsVertical);
        core::ChannelDatabase m;
        core::ChannelDatabase u;
        addSat(m, 0, "Main");
        const int h = addTp(m, 0, 11778, 'H');
        const int v = addTp(m, 0, 11778, 'V');
        addChannel(m, emptyIsVertical ? h : v, 50);
        addSat(u, 0, "Upd");
        addChannel(u, addTp(u, 0, 11778, 'V'), 100);
        UpdateComparison c(m, u);
        c.FillUpdateSatList();
        c.M_SatListItemClick(0);
        ASSERT_EQ(c.tpList().count(), 1);
        // Listed first, 11778 H used to be taken for the vertical entry.
        EXPECT_EQ(entryState(c.tpList().entry(0)), emptyIsVertical ? EntryState::Empty : EntryState::Plain);
        EXPECT_EQ(findNearTransponder(m, m.listSatelliteTransponders(0), u.transponder(0)), v);
    }
}

// Select-all ticks only the New and Empty entries, and unselect-all clears them all.
TEST_F(ComparisonTest, TicksOnlyEverReachNewAndAquaEntries) {
    addSat(main, 0, "Main");
    addTp(main, 0, 11000);
    addChannel(main, addTp(main, 0, 11500), 50);
    addSat(update, 0, "Upd");
    addChannel(update, addTp(update, 0, 11000), 100); // aqua
    addTp(update, 0, 11500);                          // plain
    addTp(update, 0, 12500);                          // new
    select(0);
    const auto ticks = [&] {
        return std::vector<bool>{tickedOf("11000 H 27500"), tickedOf("11500 H 27500"), tickedOf("12500 H 27500")};
    };
    ASSERT_EQ(ticks(), (std::vector<bool>{true, false, true}));

    cmp.M_TpListAnchorClick(kAnchorUnselectAll);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));
    cmp.M_TpListAnchorClick(kAnchorSelectAll);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, true}));

    // Space and double click flip the selected entry, but never give a plain entry a tick.
    cmp.M_TpListItemClick(tpEntry("11500 H 27500"));
    cmp.M_TpListKeyDown(UpdateComparison::kKeySpace);
    cmp.M_TpListDblClick();
    cmp.setTicked(tpEntry("11500 H 27500"), true);
    EXPECT_FALSE(tickedOf("11500 H 27500"));
    // The new entry starts ticked, so space clears it and the double click sets it again.
    cmp.M_TpListItemClick(tpEntry("12500 H 27500"));
    cmp.M_TpListKeyDown(UpdateComparison::kKeySpace);
    EXPECT_FALSE(tickedOf("12500 H 27500"));
    cmp.M_TpListDblClick();
    EXPECT_TRUE(tickedOf("12500 H 27500"));
}

TEST_F(ComparisonTest, OnlyNewTwiceRestoresTheListAndItsTicks) {
    addSat(main, 0, "Main");
    addTp(main, 0, 11000);
    addChannel(main, addTp(main, 0, 11500), 50);
    addSat(update, 0, "Upd");
    addChannel(update, addTp(update, 0, 11000), 100); // aqua
    addTp(update, 0, 11500);                          // plain
    addTp(update, 0, 12500);                          // new
    select(0);
    // Every tick is cleared first, so the ticks seen afterwards come from the only-new switch.
    cmp.M_TpListAnchorClick(kAnchorUnselectAll);
    const auto visible = [&] {
        std::vector<std::string> out;
        for (const views::ListEntry& e : cmp.tpList().entries()) {
            if (e.visible) {
                out.push_back(e.notes);
            }
        }
        return out;
    };

    // With only-new on, the selection moves to the one visible entry.
    cmp.M_TpListAnchorClick(kAnchorOnlyNew);
    EXPECT_TRUE(cmp.onlyNew());
    // Aqua entries were plain when the switch hid them: only the green one shows, but the aqua one is ticked.
    EXPECT_EQ(visible(), (std::vector<std::string>{"12500 H 27500"}));
    EXPECT_EQ(stateOf("11000 H 27500"), EntryState::Empty);
    EXPECT_TRUE(tickedOf("11000 H 27500"));
    EXPECT_EQ(cmp.tpList().selected()->notes, "12500 H 27500");

    // Switching back shows all three entries again, and the aqua and new entries are both ticked
    // even though unselect-all had cleared them.
    cmp.M_TpListAnchorClick(kAnchorOnlyNew);
    EXPECT_FALSE(cmp.onlyNew());
    EXPECT_EQ(visible(), (std::vector<std::string>{"11000 H 27500", "11500 H 27500", "12500 H 27500"}));
    EXPECT_TRUE(tickedOf("11000 H 27500"));
    EXPECT_TRUE(tickedOf("12500 H 27500"));
}

// An update satellite with no transponders lists nothing and fills no grid row, yet the start
// button is still shown.
TEST_F(ComparisonTest, SatelliteWithoutTranspondersStillOffersTheMerge) {
    addSat(update, 0, "Empty");
    select(0);
    EXPECT_EQ(cmp.tpList().count(), 0);
    EXPECT_TRUE(cmp.startButtonShown());
    EXPECT_EQ(cmp.tvGrid().rows().size(), 0u);
}

} // namespace
} // namespace orbedit::update::test
