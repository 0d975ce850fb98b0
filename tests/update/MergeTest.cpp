/*
 * Tests merging the selected update satellite into the main channel database through
 * UpdateFixture, which holds the `main` and `update` databases, the comparison `cmp` and the add,
 * select and merge helpers. Each test builds both databases and selects an update satellite, since
 * without a selection the merge reports NoSelection. Some tests then untick entries before calling
 * merge. The returned MergeResult is checked for its outcome, notices, added or filled
 * transponders and service counts, and main's records and config bytes are read back. The two
 * helpers below read the merged main database.
 */
#include "views/ViewTexts.h"

#include "UpdateFixture.h"

#include <algorithm>

namespace orbedit::update::test {
namespace {

class MergeTest : public UpdateFixture {
protected:
    // A new update satellite (slot 0, 28.2 E, DiSEqC port B) with three transponders, each with a TV, a radio and
    // a data channel; the main database holds one satellite elsewhere.
    void newSatelliteWithThreeTransponders() {
        // Main already holds satellite 0, transponder 0 and service 0, so everything merged lands
        // after them: satellite 1, transponders 1 to 3, services from 1.
        addSat(main, 0, "Main", 192);
        addChannel(main, addTp(main, 0, 11000), 10);
        addSat(update, 0, "Astra 2", 282, 2);
        // The record is a local copy, so the edits below reach the update database only through
        // setSatellite.
        core::SatelliteRecord s = update.satellite(0);
        s.setLnbType(2);
        s.setLnbLowFreq(9000);
        s.setLnbHighFreq(10000);
        s.setDiseqcType(2);
        s.setDiseqcPort(1);
        // Checked after the merge to show that a byte with no accessor still travels with the
        // satellite.
        s.bytes[30] = 0x5A; // reserved, copied
        update.setSatellite(0, s);
        for (int i = 0; i < 3; ++i) {
            // Frequencies are 11000, 11100 and 11200 with the middle one vertical. Service ids per
            // transponder are 100/110/120, 200/210/220 and 300/310/320, with types 1, 2 and 3 in
            // that order.
            const int t = addTp(update, 0, 11000 + 100 * i, i == 1 ? 'V' : 'H', 22000);
            addChannel(update, t, 100 * (i + 1), 1);
            addChannel(update, t, 100 * (i + 1) + 10, 2);
            addChannel(update, t, 100 * (i + 1) + 20, 3);
        }
        // Selects update satellite 0 in the comparison, which the merge needs as its source.
        select(0);
    }

    // Walks main's whole service table in order, so the result shows both which services landed on
    // mainTp and the order they were written in.
    std::vector<int> channelsOn(int mainTp) const {
        std::vector<int> out;
        for (int s = 0; s < main.serviceCount(); ++s) {
            if (main.service(s).transponderIndex() == mainTp) {
                out.push_back(main.service(s).serviceId());
            }
        }
        return out;
    }

    // Copies 5 * 1022 bytes from kFavouritesOffset of main's config block so a test can compare
    // them before and after a merge.
    std::vector<std::uint8_t> favouriteBytes() const {
        const auto b = main.configOf().bytes();
        return {b.begin() + core::ConfigBlock::kFavouritesOffset,
                b.begin() + core::ConfigBlock::kFavouritesOffset + 5 * 1022};
    }
};

TEST_F(MergeTest, NewSatelliteWithItsTranspondersAndTheirTvAndRadioChannels) {
    newSatelliteWithThreeTransponders();
    for (int i = 0; i < 3; ++i) {
        // Puts favourites into main before the merge; equal bytes at the end show the merge did
        // not rewrite the favourites area.
        main.appendFavourite(0, i);
    }
    const std::vector<std::uint8_t> favourites = favouriteBytes();
    const MergeResult r = merge();

    EXPECT_EQ(r.outcome, MergeOutcome::Merged);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].text, "Update completed successfully.");
    EXPECT_FALSE(r.notices[0].warning) << "good news is an information";
    EXPECT_EQ(r.notices[0].title, "Information");
    EXPECT_TRUE(r.satelliteAdded);
    // Main's own satellite keeps slot 0, so the new one takes slot 1.
    ASSERT_EQ(r.mainSatellite, 1);
    EXPECT_EQ(main.satelliteCount(), 2);
    const core::SatelliteRecord s = main.satellite(1);
    EXPECT_EQ(s.index(), 1);
    EXPECT_EQ(s.name(), "Astra 2");
    EXPECT_EQ(views::PositionText(s), "28.2  E");
    EXPECT_EQ(s.lnbType(), 2);
    EXPECT_EQ(s.lnbLowFreq(), 9000);
    EXPECT_EQ(s.diseqcType(), 2);
    EXPECT_EQ(s.diseqcPort(), 1);
    EXPECT_EQ(s.bytes[30], 0x5A);

    // Transponders are appended after main's transponder 0, so update transponder t - 1 becomes
    // main transponder t, as the tuning comparison below relies on.
    ASSERT_EQ(r.addedTransponders, (std::vector<int>{1, 2, 3}));
    for (int t : r.addedTransponders) {
        const core::TransponderRecord& tp = main.transponder(t);
        EXPECT_EQ(tp.satellite(), 1);
        EXPECT_EQ(tp.index(), t);
        EXPECT_EQ(tp.symbolRate(), 22000);
        EXPECT_EQ(tp.tuning() & 0x3F, update.transponder(t - 1).tuning() & 0x3F);
    }
    // Main transponder 2 comes from update i == 1, the one added with 'V'.
    EXPECT_EQ(main.transponder(2).polarization(), 1);
    // TV then radio of each transponder; data services stay behind.
    EXPECT_EQ(channelsOn(1), (std::vector<int>{100, 110}));
    EXPECT_EQ(channelsOn(2), (std::vector<int>{200, 210}));
    EXPECT_EQ(channelsOn(3), (std::vector<int>{300, 310}));
    // Three transponders times one TV and one radio gives 6 services, appended after main's
    // service 0, making 7.
    EXPECT_EQ(r.firstAddedService, 1);
    EXPECT_EQ(r.addedServiceCount, 6);
    EXPECT_EQ(main.serviceCount(), 7);
    // A wholly new satellite leaves both change lists empty.
    EXPECT_TRUE(r.change.services.empty() && r.change.transponders.empty());
    EXPECT_EQ(favouriteBytes(), favourites);

    // The comparison follows the merged database: nothing of the satellite is new any more.
    ASSERT_NE(cmp.satList().selected(), nullptr);
    EXPECT_EQ(entryState(*cmp.satList().selected()), EntryState::Plain);
    // After the merge all three transponders are counted and none of them is counted as new.
    EXPECT_EQ(cmp.tpList().header(), "3 Fréq. (dont 0 new)");
    EXPECT_TRUE(cmp.tvGrid().rows().empty());
    EXPECT_TRUE(cmp.radioGrid().rows().empty());
}

TEST_F(MergeTest, ChannelKindsFollowTheOptions) {
    // One run per option pair: neither kind gives 0 services, and one kind alone gives one service
    // per transponder, 3.
    struct Case {
        bool tv;
        bool radio;
        int services;
    } const cases[] = {{false, false, 0}, {true, false, 3}, {false, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tv) + std::to_string(c.radio));
        // Fresh databases each round, since the fixture's databases keep what the last round
        // merged.
        main = core::ChannelDatabase(core::ReceiverModel::Model1);
        update = core::ChannelDatabase(core::ReceiverModel::Model1);
        newSatelliteWithThreeTransponders();
        // The third option stays false.
        const MergeResult r = merge(MergeOptions{c.tv, c.radio, false});
        EXPECT_EQ(r.outcome, MergeOutcome::Merged);
        EXPECT_EQ(r.addedTransponders.size(), 3u);
        EXPECT_EQ(r.addedServiceCount, c.services);
        // Starting at 1 skips main's own channel 10. With neither kind only that service exists,
        // so the loop body never runs.
        for (int s = 1; s < main.serviceCount(); ++s) {
            EXPECT_EQ(main.service(s).serviceType(), c.tv ? 1 : 2);
        }
        ASSERT_EQ(r.notices.size(), 1u);
        // The completion notice appears even when no service is copied, because transponders were
        // still added.
        EXPECT_EQ(r.notices[0].text, cmp.messages().updateCompleted);
    }
}

TEST_F(MergeTest, UntickedAndPlainEntriesAreLeftAlone) {
    addSat(main, 0, "B main", 192);
    // Both main satellites sit at 192, and mainTwin confirms slot 1 is the target.
    addSat(main, 1, "A main", 192); // same position, first in list order: the merge goes there
    addChannel(main, addTp(main, 1, 11500), 50);
    addSat(update, 0, "Upd", 192);
    addChannel(update, addTp(update, 0, 11500), 100); // plain: main has 11500 with a channel
    addChannel(update, addTp(update, 0, 12000), 200); // new, unticked below
    addChannel(update, addTp(update, 0, 12500), 300); // new
    select(0);
    EXPECT_EQ(cmp.mainTwin(), 1);
    // Entries are keyed by "frequency polarization symbol rate", and 27500 is the symbol rate
    // addTp gives by default.
    cmp.setTicked(tpEntry("12000 H 27500"), false);

    const MergeResult r = merge();
    EXPECT_EQ(r.mainSatellite, 1);
    EXPECT_FALSE(r.satelliteAdded);
    // 11500 is plain and 12000 is unticked, so only 12500 is appended, at main index 1. Its
    // frequency of 12500 MHz is stored as 12500000.
    ASSERT_EQ(r.addedTransponders, (std::vector<int>{1}));
    EXPECT_EQ(main.transponder(1).frequency(), 12500000u);
    EXPECT_EQ(main.transponder(1).satellite(), 1);
    EXPECT_EQ(channelsOn(1), (std::vector<int>{300}));
    // Main's 50 plus the copied 300; 100 and 200 stay behind with their transponders.
    EXPECT_EQ(main.serviceCount(), 2);
}

// An aqua entry at 11778 MHz fills the main transponder listed at 11777, 11778 or 11779 MHz.
TEST_F(MergeTest, AquaEntriesFillTheNearMainTransponder) {
    for (const int mainMhz : {11777, 11778, 11779}) {
        SCOPED_TRACE(mainMhz);
        main = core::ChannelDatabase(core::ReceiverModel::Model1);
        update = core::ChannelDatabase(core::ReceiverModel::Model1);
        addSat(main, 0, "Main");
        addChannel(main, addTp(main, 0, 10000), 10);
        const int target = addTp(main, 0, mainMhz);
        main.transponder(target).setIndex(77); // as an import numbers it
        addSat(update, 0, "Upd");
        addChannel(update, addTp(update, 0, 11778), 100);
        // Adds a radio service 101 to update transponder 0, the 11778 one, so both kinds move into
        // the filled transponder.
        addChannel(update, 0, 101, 2);
        select(0);
        // Empty, not New: main has a matching transponder but no channels on it.
        ASSERT_EQ(stateOf("11778 H 27500"), EntryState::Empty);

        const MergeResult r = merge();
        EXPECT_EQ(r.outcome, MergeOutcome::Merged);
        // Filling reuses the main transponder, so none is appended and the count stays at 2.
        EXPECT_TRUE(r.addedTransponders.empty());
        EXPECT_EQ(r.filledTransponders, (std::vector<int>{target}));
        EXPECT_EQ(main.transponderCount(), 2);
        EXPECT_EQ(main.transponder(target).index(), target);
        EXPECT_EQ(channelsOn(target), (std::vector<int>{100, 101}));
        EXPECT_EQ(stateOf("11778 H 27500"), EntryState::Plain);
    }
}

TEST_F(MergeTest, AquaChannelsLandOnTheTransponderOfTheirPolarisation) {
    addSat(main, 0, "Main");
    // Same frequency with both polarizations; only v is empty, and the update transponder is
    // vertical.
    const int h = addTp(main, 0, 11778, 'H');
    const int v = addTp(main, 0, 11778, 'V');
    addChannel(main, h, 50);
    addSat(update, 0, "Upd");
    addChannel(update, addTp(update, 0, 11778, 'V'), 100);
    select(0);

    const MergeResult r = merge();
    EXPECT_EQ(r.filledTransponders, (std::vector<int>{v}));
    EXPECT_EQ(channelsOn(v), (std::vector<int>{100}));
    EXPECT_EQ(channelsOn(h), (std::vector<int>{50}));
}

TEST_F(MergeTest, NothingTickedMergesNothingAndSaysSo) {
    addSat(main, 0, "Main");
    addSat(update, 0, "Upd");
    addChannel(update, addTp(update, 0, 12000), 100);
    select(0);
    // Clears the tick of every transponder entry, so there is nothing left to merge.
    cmp.M_TpListAnchorClick(kAnchorUnselectAll);
    const core::ChannelDatabase before = main;

    const MergeResult r = merge();
    EXPECT_EQ(r.outcome, MergeOutcome::NothingMerged);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].text, UpdateMerge::nothingMergedText());
    EXPECT_FALSE(r.notices[0].warning);
    // Main is unchanged: same transponder count and a byte-equal service table.
    EXPECT_FALSE(r.mainChanged());
    EXPECT_EQ(main.transponderCount(), before.transponderCount());
    EXPECT_TRUE(std::ranges::equal(main.serviceTable(), before.serviceTable()));
    // The ticks the user set are still there.
    EXPECT_FALSE(tickedOf("12000 H 27500"));
}

// An update satellite with no transponders still takes a new main slot, with no notice.
TEST_F(MergeTest, NewSatelliteWithoutTranspondersIsAddedSilently) {
    addSat(main, 0, "Main", 192);
    addSat(update, 0, "Bare", 100);
    select(0);
    const MergeResult r = merge();
    EXPECT_EQ(r.outcome, MergeOutcome::SatelliteOnly);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(r.mainSatellite, 1);
    EXPECT_EQ(main.satelliteCount(), 2);
    EXPECT_EQ(main.satellite(1).name(), "Bare");
}

TEST_F(MergeTest, EightyMainSatellitesRefuseANewOne) {
    // Slots 0 to 79 are filled at positions 0 to 79, so the update satellite at 900 has no twin
    // and needs an 81st slot.
    for (int s = 0; s < 80; ++s) {
        addSat(main, s, "S" + std::to_string(s), s);
    }
    addSat(update, 0, "Upd", 900);
    addChannel(update, addTp(update, 0, 12000), 100);
    select(0);
    const core::ChannelDatabase before = main;

    const MergeResult r = merge();
    EXPECT_EQ(r.outcome, MergeOutcome::SatelliteLimit);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].text, "La MAJ est impossible. Le maximum de Satellites est 80");
    // Equal config bytes show no satellite was written; the tables stay empty as well.
    EXPECT_TRUE(std::ranges::equal(main.configOf().bytes(), before.configOf().bytes()));
    EXPECT_EQ(main.transponderCount(), 0);
    EXPECT_EQ(main.serviceCount(), 0);
}

// A main satellite that already has 200 transponders takes no new one, while its empty ones are still filled;
// the same when the database holds 3500.
TEST_F(MergeTest, TransponderLimitsSkipNewTranspondersOnly) {
    for (const bool databaseFull : {false, true}) {
        SCOPED_TRACE(databaseFull);
        main = core::ChannelDatabase(core::ReceiverModel::Model1);
        update = core::ChannelDatabase(core::ReceiverModel::Model1);
        addSat(main, 0, "Main");
        const int target = addTp(main, 0, 10000); // empty
        // Round one gives satellite 0 exactly 200 transponders, the target plus 199. Round two
        // gives it 10 and fills the rest elsewhere.
        for (int t = 1; t < (databaseFull ? 10 : 200); ++t) {
            // 3 MHz steps keep each frequency more than 1 MHz from the next, and far from the
            // update's 10000 and 12700.
            addTp(main, 0, 10100 + 3 * t);
        }
        // Adds further satellites of up to 200 transponders each until the whole table reaches
        // kMaxTransponders.
        for (int s = 1; databaseFull && main.transponderCount() < core::kMaxTransponders; ++s) {
            addSat(main, s, "Other", 300 + s);
            for (int t = 0; t < 200 && main.transponderCount() < core::kMaxTransponders; ++t) {
                addTp(main, s, 11000 + 3 * t);
            }
        }
        addSat(update, 0, "Upd");
        // 10000 matches the empty target and is filled; 12700 is new and must be skipped for lack
        // of room.
        addChannel(update, addTp(update, 0, 10000), 100);
        addChannel(update, addTp(update, 0, 12700), 200);
        select(0);
        ASSERT_EQ(stateOf("12700 H 27500"), EntryState::New);
        const int count = main.transponderCount();

        const MergeResult r = merge();
        EXPECT_EQ(r.outcome, MergeOutcome::Merged);
        // One new transponder is skipped, the count is unchanged, and the fill still happens.
        EXPECT_EQ(r.skippedTransponders, 1);
        EXPECT_EQ(main.transponderCount(), count);
        EXPECT_EQ(channelsOn(target), (std::vector<int>{100}));
        EXPECT_EQ(r.notices.size(), 1u); // v_025 only: skipped transponders give no message
    }
}

TEST_F(MergeTest, ServiceCapacityStopsTheCopy) {
    // Only main's model changes, so each round tests that model's own service capacity.
    for (const auto model : {core::ReceiverModel::Model1, core::ReceiverModel::Model2}) {
        SCOPED_TRACE(core::modelNumber(model));
        main = core::ChannelDatabase(model);
        update = core::ChannelDatabase(core::ReceiverModel::Model1);
        addSat(main, 0, "Main");
        const int tp = addTp(main, 0, 10000);
        const int capacity = static_cast<int>(core::serviceCapacity(model));
        // Fills main to one below capacity with data services; the ids wrap at 20000.
        while (main.serviceCount() < capacity - 1) {
            addChannel(main, tp, main.serviceCount() % 20000, 3);
        }
        addSat(update, 0, "Upd");
        const int ut = addTp(update, 0, 12000);
        // Two TV services and one radio service compete for the single free slot. The first,
        // 30000, takes it and the other two are skipped.
        addChannel(update, ut, 30000, 1);
        addChannel(update, ut, 30010, 1);
        addChannel(update, ut, 30020, 2);
        select(0);

        const MergeResult r = merge();
        EXPECT_EQ(main.serviceCount(), capacity);
        EXPECT_EQ(main.service(capacity - 1).serviceId(), 30000);
        EXPECT_EQ(r.addedServiceCount, 1);
        EXPECT_EQ(r.skippedChannels, 2);
        EXPECT_EQ(r.addedTransponders.size(), 1u);
        // The left-out notice comes first, carrying the skipped count and the capacity, then the
        // completion notice.
        ASSERT_EQ(r.notices.size(), 2u);
        EXPECT_EQ(r.notices[0].text, UpdateMerge::channelsLeftOutText(2, capacity));
        EXPECT_EQ(r.notices[1].text, cmp.messages().updateCompleted);
    }
}

TEST_F(MergeTest, CopiedServicesTakeOnlyWhatTheRulesName) {
    addSat(update, 0, "Upd");
    const int ut = addTp(update, 0, 12000);
    const int us = addChannel(update, ut, 100, 1, "A name of thirty characters..");
    core::ServiceRecord& src = update.service(us);
    // Main starts empty here, so the copy lands at service 0 on transponder 0, whatever the
    // source's own slots were.
    src.bytes.fill(0xEE); // every byte set, then the fields the merge reads
    src.setIndex(static_cast<std::uint16_t>(us));
    src.setTransponderIndex(static_cast<std::uint16_t>(ut));
    src.setServiceType(1);
    src.setCaSystem(0, 5);
    src.setCaSystem(1, 0);
    src.setCaSystem(2, 6); // after the first zero: not copied
    src.setProviderName("Provider");
    src.setServiceName("Name");
    src.setLanguage("deu");
    // Only the low two flag bits survive the copy: 0xFF becomes 0x03.
    src.setFlags(0xFF);
    select(0);

    merge();
    ASSERT_EQ(main.serviceCount(), 1);
    const core::ServiceRecord& r = main.service(0);
    EXPECT_EQ(r.index(), 0);
    EXPECT_EQ(r.transponderIndex(), 0);
    EXPECT_EQ(r.caSystem(0), 5);
    EXPECT_EQ(r.caSystem(1), 0);
    EXPECT_EQ(r.caSystem(2), 0);
    EXPECT_EQ(r.providerName(), "Provider");
    EXPECT_EQ(r.serviceName(), "Name");
    EXPECT_EQ(r.language(), "deu");
    EXPECT_EQ(r.flags(), 0x03);
    EXPECT_EQ(r.serviceId(), src.serviceId());
    EXPECT_EQ(r.videoPid(), src.videoPid());
    EXPECT_EQ(r.audioPid(), src.audioPid());
    EXPECT_EQ(r.pcrPid(), src.pcrPid());
    // Fifteen 4-byte entries start at byte 26. For e = 0, bytes 26 and 28 keep 0xEE and byte 29 is
    // zeroed; the second byte of each entry is not checked.
    for (int e = 0; e < 15; ++e) {
        EXPECT_EQ(r.bytes[26 + 4 * e], 0xEE);
        EXPECT_EQ(r.bytes[28 + 4 * e], 0xEE);
        EXPECT_EQ(r.bytes[29 + 4 * e], 0x00);
    }
    EXPECT_EQ(r.bytes[86], 0); // reserved
    EXPECT_EQ(r.bytes[137], 0);
    EXPECT_EQ(r.bytes[120], 0); // the name field keeps its terminator
}

// A file may leave a gap among its satellites: the new one takes the free slot, never one in use.
TEST_F(MergeTest, NewSatelliteTakesAFreeSlot) {
    // Slots 0 and 2 are used and slot 1 is a gap between them.
    addSat(main, 0, "A", 10);
    addSat(main, 2, "C", 30);
    core::SatelliteRecord free = main.satellite(1);
    free.bytes[26] = 0x11; // the first reserved bytes of the slot stay
    main.setSatellite(1, free);
    // No main satellite sits at 500, so a new slot is needed.
    addSat(update, 0, "New", 500);
    addTp(update, 0, 12000);
    select(0);

    const MergeResult r = merge();
    // The new satellite takes the gap at slot 1 rather than appending at 3. "C" stays at slot 2,
    // and the new transponder points at slot 1.
    EXPECT_EQ(r.mainSatellite, 1);
    EXPECT_EQ(main.satellite(1).index(), 1);
    EXPECT_EQ(main.satellite(1).bytes[26], 0x11);
    EXPECT_EQ(main.satellite(2).name(), "C");
    EXPECT_EQ(main.transponder(0).satellite(), 1);
}

TEST_F(MergeTest, ConversionModeTakesEveryEntryAsNewAndStaysQuiet) {
    addSat(main, 0, "Main");
    addChannel(main, addTp(main, 0, 11500), 50);
    addSat(update, 0, "Upd");
    addChannel(update, addTp(update, 0, 11500), 100); // plain
    addTp(update, 0, 12000);                          // new
    std::vector<std::string> shown;
    // Records each text the comparison asks to show, so the progress messages of the merge can be
    // checked.
    cmp.setDisplayInfo([&](const std::string& t, bool show) {
        if (show) {
            shown.push_back(t);
        }
    });
    cmp.setConversionMode(true);
    select(0);
    // Even with every tick cleared, conversion mode takes the plain 11500 and the new 12000
    // entries alike, giving 2 transponders.
    cmp.M_TpListAnchorClick(kAnchorUnselectAll);
    // Drops what selection displayed, so only the merge's own texts are checked below.
    shown.clear();

    const MergeResult r = merge(MergeOptions{true, true, true});
    EXPECT_EQ(r.addedTransponders.size(), 2u);
    EXPECT_TRUE(r.notices.empty());
    ASSERT_GE(shown.size(), 3u);
    // The first text names the satellite; the following texts name the transponder being
    // converted.
    EXPECT_EQ(shown[0], "Waiting please! Converting datas ...(Upd)");
    EXPECT_EQ(shown[1], "Wait! Convert Upd - Tp 11500 H 27500 3/4");
    EXPECT_EQ(shown[2], "Wait! Convert Upd - Tp 11500 H 27500 3/4/0");
}

TEST_F(MergeTest, ImagesUndoAndRedoTheMergeExactly) {
    newSatelliteWithThreeTransponders();
    const core::ChannelDatabase before = main;
    const MergeResult r = merge();
    const core::ChannelDatabase after = main;
    // Compares config bytes, both tables and all three counts, which together cover everything the
    // merge touched.
    const auto same = [](const core::ChannelDatabase& a, const core::ChannelDatabase& b) {
        return std::ranges::equal(a.configOf().bytes(), b.configOf().bytes()) &&
               std::ranges::equal(a.transponderTable(), b.transponderTable()) &&
               std::ranges::equal(a.serviceTable(), b.serviceTable()) && a.transponderCount() == b.transponderCount() &&
               a.serviceCount() == b.serviceCount() && a.satelliteCount() == b.satelliteCount();
    };
    // The before image must rebuild the pre-merge database and the after image the merged one,
    // byte for byte.
    r.before.restore(main);
    EXPECT_TRUE(same(main, before));
    r.after.restore(main);
    EXPECT_TRUE(same(main, after));
}

TEST_F(MergeTest, NoSelectionDoesNothing) {
    addSat(update, 0, "Upd");
    addTp(update, 0, 12000);
    // Fills the update satellite list without selecting an entry, so the merge has no source and
    // adds nothing.
    cmp.FillUpdateSatList();
    const MergeResult r = merge();
    EXPECT_EQ(r.outcome, MergeOutcome::NoSelection);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(main.satelliteCount(), 0);
}

} // namespace
} // namespace orbedit::update::test
