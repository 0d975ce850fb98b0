// What the history keeps of a step: random edits of the tables (deletions with renumbering, transponder
// compaction, changed and added records, satellites, stored lists, favourites rows) are undone and redone
// exactly, and a small edit keeps little.
#include "app/DocumentDelta.h"
#include "edit/SatelliteEditor.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace orbedit;
using app::DocumentDelta;
using core::ChannelDatabase;
using core::SlotMap;
using favourites::FavouriteWorkingLists;

namespace {

// Counts are compared with ASSERT first, so a mismatch stops this helper before the per-slot loops
// read past the end of the shorter table. Services and transponders are then compared record by
// record, the configuration byte for byte, and satellites by count only.
void expectSameTables(const ChannelDatabase& a, const ChannelDatabase& b) {
    ASSERT_EQ(a.serviceCount(), b.serviceCount());
    ASSERT_EQ(a.transponderCount(), b.transponderCount());
    for (int s = 0; s < a.serviceCount(); ++s) {
        ASSERT_EQ(a.service(s), b.service(s)) << "service " << s;
    }
    for (int t = 0; t < a.transponderCount(); ++t) {
        ASSERT_EQ(a.transponder(t), b.transponder(t)) << "transponder " << t;
    }
    ASSERT_TRUE(std::ranges::equal(a.configOf().bytes(), b.configOf().bytes()));
    EXPECT_EQ(a.satelliteCount(), b.satelliteCount());
}

// The grid loop runs up to and including kBin, so the bin grid is compared along with every list
// grid. Titles and shown titles are compared over the kListCount lists only.
void expectSameLists(const FavouriteWorkingLists& a, const FavouriteWorkingLists& b) {
    for (int k = 0; k <= FavouriteWorkingLists::kBin; ++k) {
        EXPECT_EQ(a.grid(k).rows(), b.grid(k).rows()) << "grid " << k;
    }
    for (int k = 0; k < FavouriteWorkingLists::kListCount; ++k) {
        EXPECT_EQ(a.title(k), b.title(k));
        EXPECT_EQ(a.titleShown(k), b.titleShown(k));
    }
}

// Undo turns the state after the step back into the state before it, redo turns it into the state after again.
void expectUndoneAndRedone(const DocumentDelta& delta, const ChannelDatabase& before, const ChannelDatabase& after,
                           const FavouriteWorkingLists& favBefore, const FavouriteWorkingLists& favAfter) {
    // Both sides work on copies, so the caller's snapshots stay untouched. Redo then runs on the
    // very object undo produced, which shows that redo works from the restored state and not from
    // a fresh copy.
    ChannelDatabase db = after;
    FavouriteWorkingLists fav = favAfter;
    delta.undo(db, fav);
    expectSameTables(db, before);
    expectSameLists(fav, favBefore);
    delta.redo(db, fav);
    expectSameTables(db, after);
    expectSameLists(fav, favAfter);
}

// Removes services in order, numbering the survivors by slot as the editor does.
SlotMap eraseServices(ChannelDatabase& db, const std::vector<int>& removed) {
    // `SlotMap::removing` gives each old slot its new slot, or a negative value for a removed one.
    // Each write goes to n, and n never exceeds s, so no survivor is overwritten before it is
    // read. Example: removing {1} from four services moves 0→0, 2→1 and 3→2, blanks slot 3 and
    // sets the count to 3.
    const SlotMap map = SlotMap::removing(removed, db.serviceCount());
    int n = 0;
    for (int s = 0; s < db.serviceCount(); ++s) {
        if (map(s) >= 0) {
            core::ServiceRecord r = db.service(s);
            r.setIndex(static_cast<std::uint16_t>(n));
            db.putService(n++, r);
        }
    }
    // This runs before `setServiceCount`, while the count is still the old one, so every slot past
    // the survivors is blanked and no stale copy stays behind the new end.
    for (int s = n; s < db.serviceCount(); ++s) {
        db.putService(s, core::ServiceRecord::emptySlot());
    }
    db.setServiceCount(static_cast<std::uint16_t>(n));
    return map;
}

// `seed` drives the step's random choices, and each combination is one instance of the suite.
struct Case {
    int seed;
    bool transponders; // the step also deletes transponders (compaction remaps every service's reference)
};

class RandomSteps : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(RandomSteps, UndoAndRedoRestoreBothSidesExactly) {
    // The seed comes from the parameter, so every instance takes the same random steps on each
    // run.
    std::mt19937 rng(static_cast<unsigned>(GetParam().seed));
    const ChannelDatabase before = testsupport::makeDatabase(core::ReceiverModel::Model1, 6, 90, 2000, 40);
    FavouriteWorkingLists favBefore;
    {
        // `fill` takes a mutable database, so it is handed a copy and `before` stays const.
        ChannelDatabase copy = before;
        favBefore.fill(copy);
    }
    ChannelDatabase after = before;
    FavouriteWorkingLists favAfter = favBefore;
    core::TableChange change;

    // Transponders are first marked kDeleted. The map is then built against the count before
    // `compactTransponders` shrinks the table, so the old slots match the table the map describes.
    if (GetParam().transponders) {
        std::vector<int> tps;
        for (int t = 0; t < after.transponderCount(); ++t) {
            // About one transponder in seven is marked, in ascending order.
            if (rng() % 7 == 0) {
                tps.push_back(t);
                after.transponder(t).setSatellite(core::TransponderRecord::kDeleted);
            }
        }
        change.transponders = SlotMap::removing(tps, after.transponderCount());
        after.compactTransponders();
    }
    std::vector<int> removed;
    // About one service in five is removed. `removed` is built in ascending slot order.
    for (int s = 0; s < after.serviceCount(); ++s) {
        if (rng() % 5 == 0) {
            removed.push_back(s);
        }
    }
    change.services = eraseServices(after, removed);
    // Thirty renames fall on random surviving slots. One slot can be hit twice, and the later name
    // then wins.
    for (int i = 0; i < 30; ++i) {
        const int s = static_cast<int>(rng() % after.serviceCount());
        after.service(s).setServiceName("Changed " + std::to_string(i));
    }
    // Twenty-five records are copied from slots 0 to 24 and appended under new names. Each takes
    // the current count as its index, and the count is raised after every put, so each lands one
    // past the last.
    for (int i = 0; i < 25; ++i) {
        core::ServiceRecord r = after.service(i);
        r.setServiceName("New " + std::to_string(i));
        r.setIndex(after.serviceCount());
        after.putService(after.serviceCount(), r);
        after.setServiceCount(static_cast<std::uint16_t>(after.serviceCount() + 1));
    }
    // The satellite is changed on a copy and written back through `setSatellite`.
    core::SatelliteRecord sat = after.satellite(2);
    sat.setName("Renamed");
    after.setSatellite(2, sat);
    // This clears list 1 as stored in the database, apart from the working lists handled below.
    after.favourites(1).clear();
    // The working lists are renumbered by the same map the deletion produced, so favAfter names
    // the survivors by their new slots before its own gestures are added.
    favAfter.applySlotMap(change.services.newSlotOf());
    favAfter.grid(3).shiftRows({1, 2}, 1);
    favAfter.setTitleShown(4, "Title");

    // `record` is given both full states plus the change, and it is expected to keep only what
    // differs.
    const DocumentDelta delta = DocumentDelta::record(before, after, change, favBefore, favAfter);
    // Both flags must be set, because the step changed the tables and the working lists alike.
    ASSERT_TRUE(delta.touchesDatabase());
    ASSERT_TRUE(delta.touchesFavourites());

    expectUndoneAndRedone(delta, before, after, favBefore, favAfter);
    // What is kept is the change, not the tables: far below one image of the service table.
    EXPECT_LT(delta.memoryCost(), before.serviceCount() * sizeof(core::ServiceRecord));
}

// The name generator turns each case into a readable test name, for example
// `Seed2WithTransponders`.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSteps,
                         ::testing::Values(Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.transponders ? "WithTransponders" : "");
                         });

// Removing slot 4000 of 8000 shifts slots 4001 to 7999 down by one, and `eraseServices` blanks the
// old last slot 7999. The single change therefore names the range 4000 to 7999, while the size
// bound shows the shifted records are not copied one by one.
TEST(DocumentDelta, OneDeletedServiceKeepsOneRecordAndNamesTheShiftedRange) {
    const ChannelDatabase before = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 8000, 0);
    ChannelDatabase after = before;
    core::TableChange change;
    change.services = eraseServices(after, {4000});
    FavouriteWorkingLists fav;
    // The same list object is passed as both sides, so nothing in the favourites differs.
    const DocumentDelta delta = DocumentDelta::record(before, after, change, fav, fav);
    EXPECT_LT(delta.memoryCost(), 2048u);
    const auto changes = delta.changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, app::SessionChange::Kind::Services);
    EXPECT_EQ(changes[0].first, 4000);
    EXPECT_EQ(changes[0].last, 7999);
}

// Recording a state against itself must give an empty delta. The second half records a step
// between databases of different models and counts.
TEST(DocumentDelta, AnUnchangedStepIsEmptyAndAModelSwitchKeepsBothDatabases) {
    const ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 5, 30, 3);
    FavouriteWorkingLists fav;
    // `{}` is a default TableChange, so no slot moves are described.
    EXPECT_TRUE(DocumentDelta::record(db, db, {}, fav, fav).empty());

    const ChannelDatabase other = testsupport::makeDatabase(core::ReceiverModel::Model1, 2, 5, 40, 3);
    const DocumentDelta delta = DocumentDelta::record(db, other, {}, fav, fav);
    ChannelDatabase live = other;
    // Undo must bring back the earlier model as well as its tables, since the two databases differ
    // in both.
    delta.undo(live, fav);
    EXPECT_EQ(live.model(), core::ReceiverModel::Model2);
    expectSameTables(live, db);
    delta.redo(live, fav);
    expectSameTables(live, other);
}

// A satellite deleted: the transponders that stay keep no copies, their satellite following the renumbering, and
// the views are told the services stayed where they were. A transponder naming no satellite breaks the rule: its
// values are kept and the views are told nothing.
TEST(DocumentDelta, ASatelliteDeletionKeepsTheTranspondersThatStayedAsARule) {
    // The same deletion runs twice, once on a regular database and once with one transponder that
    // breaks the rule.
    for (const bool stray : {false, true}) {
        SCOPED_TRACE(stray ? "a transponder naming no satellite" : "every transponder on a satellite");
        ChannelDatabase before = testsupport::makeDatabase(core::ReceiverModel::Model1, 6, 90, 600, 20);
        if (stray) {
            // This gives transponder 80 a satellite value outside the database's satellites.
            before.transponder(80).setSatellite(0x90);
        }
        FavouriteWorkingLists favBefore;
        {
            ChannelDatabase copy = before;
            favBefore.fill(copy);
        }
        ChannelDatabase after = before;
        FavouriteWorkingLists favAfter = favBefore;
        // `deleteSatellite` edits `after` in place. The result carries the table change that
        // `applyTo` replays on the working lists.
        const edit::EditResult r = edit::SatelliteEditor::deleteSatellite(after, 2);
        ASSERT_TRUE(r.ok());
        r.applyTo(favAfter);
        // The report starts from the table change. When the editor renumbered services, the range
        // from its first renumbered slot to the largest int is added as an open-ended span.
        app::StepReport report = app::StepReport::moving(r.change);
        report.deletedSatellite = 2;
        if (r.renumberedFrom >= 0) {
            report.withServices(r.renumberedFrom, std::numeric_limits<int>::max());
        }
        const DocumentDelta delta = DocumentDelta::recordStep(before, after, report, favBefore, favAfter);

        const auto changes = delta.changes();
        const auto services = std::find_if(changes.begin(), changes.end(), [](const app::SessionChange& c) {
            return c.kind == app::SessionChange::Kind::Services;
        });
        ASSERT_NE(services, changes.end());
        // Survivors are kept by rule only in the regular case. The stray transponder makes the
        // delta keep values, so no deleted satellite is reported.
        EXPECT_EQ(services->survivorsKept, !stray);
        EXPECT_EQ(services->deletedSatellite, stray ? -1 : 2);

        expectUndoneAndRedone(delta, before, after, favBefore, favAfter);
    }
}

// References renumbered in records that stay where they are: a satellite without transponders deleted (every
// transponder of a later satellite names one lower), transponders compacted in front of services that all stay.
// Nothing moved, yet the records changed: the delta is not empty and undo puts the references back.
TEST(DocumentDelta, ReferencesRenumberedWithoutMovesAreKept) {
    ChannelDatabase emptySatellite = testsupport::makeDatabase(core::ReceiverModel::Model1, 6, 90, 600, 0);
    // Transponders of satellite 2 are moved to satellite 3, which leaves satellite 2 with none.
    for (int t = 0; t < emptySatellite.transponderCount(); ++t) {
        if (emptySatellite.transponder(t).satellite() == 2) {
            emptySatellite.transponder(t).setSatellite(3);
        }
    }
    ChannelDatabase unused = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 0);
    // Services on transponder 1 are moved to transponder 2, which leaves transponder 1 unused.
    for (int s = 0; s < unused.serviceCount(); ++s) {
        if (unused.service(s).transponderIndex() == 1) {
            unused.service(s).setTransponderIndex(2);
        }
    }
    FavouriteWorkingLists fav;
    {
        SCOPED_TRACE("a satellite without transponders deleted");
        ChannelDatabase after = emptySatellite;
        const edit::EditResult r = edit::SatelliteEditor::deleteSatellite(after, 2);
        ASSERT_TRUE(r.ok());
        // Deleting a satellite without transponders must leave the transponder count as it was.
        ASSERT_EQ(after.transponderCount(), emptySatellite.transponderCount());
        app::StepReport report = app::StepReport::moving(r.change);
        report.deletedSatellite = 2;
        const DocumentDelta delta = DocumentDelta::recordStep(emptySatellite, after, report, fav, fav);
        // No slot moved, yet the satellite references of later transponders changed, so an empty
        // delta would lose them.
        EXPECT_FALSE(delta.empty());
        expectUndoneAndRedone(delta, emptySatellite, after, fav, fav);
    }
    {
        SCOPED_TRACE("an unused transponder compacted away");
        ChannelDatabase after = unused;
        // This follows the same order as the random test: mark, map against the old count, then
        // compact.
        after.transponder(1).setSatellite(core::TransponderRecord::kDeleted);
        core::TableChange change;
        change.transponders = SlotMap::removing({1}, after.transponderCount());
        after.compactTransponders();
        const DocumentDelta delta = DocumentDelta::record(unused, after, change, fav, fav);
        const auto changes = delta.changes();
        const auto services = std::find_if(changes.begin(), changes.end(), [](const app::SessionChange& c) {
            return c.kind == app::SessionChange::Kind::Services;
        });
        // Compaction renumbers the transponder references of services that stay in their slots, so
        // a Services change must be reported.
        ASSERT_NE(services, changes.end()) << "the views are told the references changed";
        expectUndoneAndRedone(delta, unused, after, fav, fav);
    }
}
