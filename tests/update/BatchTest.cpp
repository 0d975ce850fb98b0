/*
 * Builds main and update channel databases, either through the fixture's add helpers or by reading
 * file bytes, and checks what the update comparison lists and what merging its satellites does to
 * the main database. compareUpdate yields one SatelliteComparison per update satellite, with its
 * main twin, its transponder states and the TV and radio channels it offers. mergeSatellites
 * repeats the tab's order of calls: fill the satellite list, click a satellite, then start a merge
 * that reads the comparison's current selection. The sample case runs a full round trip through
 * ChannelFileWriter and ChannelFileReader.
 */
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/RecordingListener.h"
#include "support/TestPaths.h"
#include "support/UpdateDatabase.h"
#include "update/UpdateBatch.h"

#include "UpdateFixture.h"

#include <algorithm>

namespace orbedit::update::test {
namespace {

using BatchTest = UpdateFixture;

// The update satellites `slots` merged one after another as the update tab merges them, each with the ticks the
// comparison sets, the comparison rebuilt after each merge.
std::vector<MergeResult> mergeSatellites(core::ChannelDatabase& main, const core::ChannelDatabase& update,
                                         const std::vector<int>& slots) {
    // One comparison serves every slot, and FillUpdateSatList runs before any click because
    // indexOfTag searches the list it fills.
    UpdateComparison comparison(main, update);
    comparison.FillUpdateSatList();
    std::vector<MergeResult> merges;
    for (int slot : slots) {
        // List positions need not equal update slots, so the slot is turned into its list index
        // through the entry tag before the click.
        comparison.M_SatListItemClick(comparison.satList().indexOfTag(slot));
        // A fresh UpdateMerge per slot sees the main database as the previous merges left it.
        UpdateMerge merge(main, comparison);
        // Results are pushed in the order of `slots`, so merges[i] belongs to slots[i], and
        // callers index the results that way.
        merges.push_back(merge.BtnStartUpClick(comparison.mergeSelection(false)));
    }
    return merges;
}

// A failed read only fails the expectation, so the database is still returned. It is normalised
// before anything compares it.
core::ChannelDatabase load(std::span<const std::uint8_t> bytes, core::DatabaseRole role) {
    testsupport::RecordingListener listener;
    core::ChannelDatabase db;
    const core::LoadResult r = core::ChannelFileReader(role, listener).read(bytes, db);
    EXPECT_TRUE(r.ok);
    db.normalise();
    return db;
}

// Update satellite 0 at 282 has no main satellite at its position, so it is new with mainSlot -1.
// " Twin " at 192 matches main slot 0 and its name comes back trimmed. Transponders follow update
// table order, so b, added first, leads. a matches the empty main 11000 and has a channel, so it
// is Empty. c matches 11500, which has a channel, so it is Plain. The type-3 channel on b appears
// in neither list.
TEST_F(BatchTest, ComparisonListsSatellitesAndTranspondersInTableOrder) {
    addSat(main, 0, "Main", 192);
    addTp(main, 0, 11000);                       // empty
    addChannel(main, addTp(main, 0, 11500), 50); // with a channel
    addSat(update, 0, "New", 282);
    addSat(update, 1, " Twin ", 192);
    const int n = addTp(update, 0, 12000);
    const int b = addTp(update, 1, 12500, 'V'); // new, listed after 11500 by caption but before it in the table
    const int a = addTp(update, 1, 11000);      // aqua
    const int c = addTp(update, 1, 11500);      // plain
    const int tv = addChannel(update, a, 100, 1);
    const int radio = addChannel(update, b, 200, 2);
    addChannel(update, b, 300, 3);
    const int other = addChannel(update, n, 400, 1);

    const std::vector<SatelliteComparison> sats = compareUpdate(main, update);
    ASSERT_EQ(sats.size(), 2u);
    EXPECT_EQ(sats[0].slot, 0);
    EXPECT_TRUE(sats[0].isNew);
    EXPECT_EQ(sats[0].mainSlot, -1);
    EXPECT_EQ(sats[0].tv, (std::vector<int>{other}));
    const SatelliteComparison& twin = sats[1];
    EXPECT_EQ(twin.name, "Twin");
    EXPECT_EQ(twin.position, "19.2  E");
    EXPECT_FALSE(twin.isNew);
    EXPECT_EQ(twin.mainSlot, 0);
    ASSERT_EQ(twin.transponders.size(), 3u);
    const std::vector<std::tuple<int, std::string, EntryState>> expected = {{b, "12500 V 27500", EntryState::New},
                                                                            {a, "11000 H 27500", EntryState::Empty},
                                                                            {c, "11500 H 27500", EntryState::Plain}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(twin.transponders[i].slot, std::get<0>(expected[i]));
        EXPECT_EQ(twin.transponders[i].key, std::get<1>(expected[i]));
        EXPECT_EQ(twin.transponders[i].state, std::get<2>(expected[i]));
        EXPECT_EQ(twin.transponders[i].fec, "3/4");
    }
    EXPECT_EQ(twin.tv, (std::vector<int>{tv}));
    EXPECT_EQ(twin.radio, (std::vector<int>{radio}));
}

// The whole road: the sample database, an update file made from it with changes, the merge of the changed
// satellites, the save and the reload; the reloaded file has the new channels and nothing is new any more.
TEST_F(BatchTest, SampleUpdateMergesSavesAndReloads) {
    // The sample file is read from the source tree. A missing file stops the test at the assertion
    // that follows.
    const auto sample = core::AtomicFile::read(ORBEDIT_SOURCE_DIR + "/resources/sample.zcn");
    ASSERT_TRUE(sample);
    core::ChannelDatabase mainDb = load(*sample, core::DatabaseRole::Main);
    // New channels on a transponder the main database has with channels are listed but never merged: leave
    // them out, so that every change made here is one a merge takes.
    testsupport::UpdateChanges changes;
    changes.newChannels = 0;
    // The update file is generated from the loaded main database, then read back in the Update
    // role so that it goes through the same reader path as a real update.
    const core::WriteResult updateFile =
        core::ChannelFileWriter::build(testsupport::makeUpdateDatabase(mainDb, changes));
    ASSERT_TRUE(updateFile.ok);
    const core::ChannelDatabase updateDb = load(updateFile.bytes, core::DatabaseRole::Update);

    std::vector<int> changed;
    int newSat = -1;
    // A satellite counts as changed when it lists any TV or radio channel or any transponder that
    // is not Plain. The new satellite is recorded separately.
    for (const SatelliteComparison& s : compareUpdate(mainDb, updateDb)) {
        const bool hasNew = !s.tv.empty() || !s.radio.empty() ||
                            std::ranges::any_of(s.transponders, [](const TransponderComparison& t) {
                                return t.state != EntryState::Plain;
                            });
        if (hasNew) {
            changed.push_back(s.slot);
        }
        if (s.isNew) {
            EXPECT_EQ(s.name, testsupport::kNewSatelliteName);
            EXPECT_EQ(s.transponders.size(), 3u);
            newSat = s.slot;
        }
    }
    ASSERT_GE(newSat, 0);
    // At least two changed satellites make the merges run one after another on the same main
    // database.
    ASSERT_GE(changed.size(), 2u);
    // Services at or beyond this count after the reload are treated as the merged additions.
    const int servicesBefore = mainDb.serviceCount();

    const std::vector<MergeResult> merged = mergeSatellites(mainDb, updateDb, changed);
    ASSERT_EQ(merged.size(), changed.size());
    for (const MergeResult& r : merged) {
        EXPECT_EQ(r.outcome, MergeOutcome::Merged);
    }
    // The merged database is saved and reloaded, so the checks below see only what survives the
    // file format.
    const core::WriteResult saved = core::ChannelFileWriter::build(mainDb);
    ASSERT_TRUE(saved.ok);
    const core::ChannelDatabase reloaded = load(saved.bytes, core::DatabaseRole::Main);

    // TV and radio arrive, data stays behind.
    int tv = 0;
    int data = 0;
    // Arrivals are told apart only by name prefix: data-named services must be absent and at least
    // one TV service present.
    for (int s = servicesBefore; s < reloaded.serviceCount(); ++s) {
        const std::string name = reloaded.service(s).serviceName();
        tv += name.starts_with("New TV ") ? 1 : 0;
        data += name.starts_with("New Data ") ? 1 : 0;
    }
    EXPECT_GT(tv, 0);
    EXPECT_EQ(data, 0);
    // Compared again with the same update, the reloaded database must offer nothing: every
    // satellite has a twin, no channel is listed, and every transponder is Plain.
    for (const SatelliteComparison& s : compareUpdate(reloaded, updateDb)) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(s.isNew);
        EXPECT_TRUE(s.tv.empty());
        EXPECT_TRUE(s.radio.empty());
        for (const TransponderComparison& t : s.transponders) {
            EXPECT_EQ(t.state, EntryState::Plain) << t.key;
        }
    }
}

// With 79 main satellites the first new one reaches 80 and merges. The second gets SatelliteLimit,
// with the limit text as its first notice. One transponder in the main database shows that only
// the first satellite's transponder arrived.
TEST_F(BatchTest, ANewSatelliteBeyondTheEightiethIsRefused) {
    for (int s = 0; s < 79; ++s) {
        addSat(main, s, "S", s);
    }
    addSat(update, 0, "One", 500);
    addSat(update, 1, "Two", 600);
    addTp(update, 0, 12000);
    addTp(update, 1, 12000);

    const std::vector<MergeResult> r = mergeSatellites(main, update, {0, 1});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].outcome, MergeOutcome::Merged);
    EXPECT_EQ(r[1].outcome, MergeOutcome::SatelliteLimit);
    EXPECT_EQ(r[1].notices.at(0).text, UpdateMerge::satelliteLimitText());
    EXPECT_EQ(main.satelliteCount(), 80);
    EXPECT_EQ(main.transponderCount(), 1);
}

} // namespace
} // namespace orbedit::update::test
