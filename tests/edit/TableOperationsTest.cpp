// The deletion cascades against the step-by-step reference, on random databases: same tables, and maps that
// say where every record went.
#include "edit/ChannelEditor.h"
#include "edit/SatelliteEditor.h"
#include "edit/TableOperations.h"
#include "edit/TransponderEditor.h"
#include "EditFixtures.h"
#include "ReferenceEditing.h"
#include "favourites/FavouriteWorkingLists.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

using namespace orbedit;
using edittest::mapsAgree;
using edittest::randomDatabase;
using edittest::sameTables;

namespace {

// Each comparison runs over 300 seeds, and the seed is traced on failure, so a differing case can
// be replayed from its number alone.
constexpr int kSeeds = 300;

// `std::uniform_int_distribution` is closed at both ends, so `pick(r, 0, 160)` can return 160
// itself.
int pick(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Runs `fast` and `slow` on copies of one tagged random database and compares the outcome.
template <class Fast, class Slow>
void compareOnRandomDatabases(const edittest::RandomShape& shape, Fast fast, Slow slow) {
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(static_cast<unsigned>(seed));
        core::ChannelDatabase before = randomDatabase(rng, shape);
        // The records are tagged before the two copies are made, so `before`, `ours` and `theirs`
        // start byte for byte the same.
        edittest::tagRecords(before);
        core::ChannelDatabase ours = before;
        core::ChannelDatabase theirs = before;
        // The edit's own numbers come from a second generator, seeded apart from the one that
        // built the database. `sameChoice` is a copy of it, so `fast` and `slow` draw the same
        // slots as long as they draw the same number of times.
        std::mt19937 choice(static_cast<unsigned>(seed) * 7919u);
        std::mt19937 sameChoice = choice;
        // Only the fast operation returns a `TableChange`. The reference is judged by its tables
        // alone, and the change is then checked against `before` and `ours`.
        const core::TableChange change = fast(ours, choice);
        slow(theirs, sameChoice);
        ASSERT_TRUE(sameTables(ours, theirs));
        ASSERT_TRUE(mapsAgree(before, ours, change));
    }
}

} // namespace

TEST(TableOperations, ServiceDeletionsMatchTheStepByStepShift) {
    edittest::RandomShape shape;
    // Services numbered 0xFFFF are allowed in these databases. The comment on the transponder test
    // below says they end the walk early.
    shape.emptyNumbers = true;
    // One service, possibly beyond the count.
    compareOnRandomDatabases(
        shape, [](core::ChannelDatabase& db, std::mt19937& r) { return edit::DeleteService(db, pick(r, 0, 160)); },
        [](core::ChannelDatabase& db, std::mt19937& r) { edittest::reference::deleteService(db, pick(r, 0, 160)); });
    // Many at once, as the clean-up removes them; the reference removes them one by one from the highest down.
    const auto slotsOf = [](std::mt19937& r) {
        // The length runs from 0 to 60, so an empty request is tried too. Slots may repeat and may
        // lie beyond the service count.
        std::vector<int> slots(static_cast<std::size_t>(pick(r, 0, 60)));
        for (int& s : slots) {
            s = pick(r, 0, 160);
        }
        return slots;
    };
    // Each lambda calls `slotsOf` with its own generator. Both generators are in the same state,
    // so both sides get the same list.
    compareOnRandomDatabases(
        shape, [&](core::ChannelDatabase& db, std::mt19937& r) { return edit::deleteServices(db, slotsOf(r)); },
        [&](core::ChannelDatabase& db, std::mt19937& r) {
            std::vector<int> slots = slotsOf(r);
            // Deleting from the highest slot down keeps the slots still waiting from moving. For
            // example, with {3, 5}, deleting 3 first would shift 5 to 4, while 5 then 3 deletes
            // the records that were asked for.
            std::sort(slots.rbegin(), slots.rend());
            // After the descending sort, duplicates sit side by side, and `unique` keeps one of
            // each. A slot is then deleted once, not twice.
            slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
            for (int s : slots) {
                edittest::reference::deleteService(db, s);
            }
        });
}

TEST(TableOperations, TransponderDeletionsMatchTheRestartingWalk) {
    edittest::RandomShape shape;
    shape.emptyNumbers = true; // services numbered 0xFFFF end the walk early
    const auto transponder = [](const core::ChannelDatabase& db, std::mt19937& r) {
        // An empty table yields 0 without drawing, so both sides use their generators the same
        // number of times.
        return db.transponderCount() > 0 ? pick(r, 0, db.transponderCount() - 1) : 0;
    };
    compareOnRandomDatabases(
        shape,
        [&](core::ChannelDatabase& db, std::mt19937& r) {
            return edit::DeleteServicesOfTransponder(db, transponder(db, r));
        },
        [&](core::ChannelDatabase& db, std::mt19937& r) {
            edittest::reference::deleteServicesOfTransponder(db, transponder(db, r));
        });
    compareOnRandomDatabases(
        shape,
        [&](core::ChannelDatabase& db, std::mt19937& r) {
            // Both sides return before drawing when there are no transponders. The fast side then
            // reports an empty `TableChange`.
            if (db.transponderCount() == 0) {
                return core::TableChange{};
            }
            const edit::EditResult result = edit::TransponderEditor::deleteTransponder(db, transponder(db, r));
            return result.change;
        },
        [&](core::ChannelDatabase& db, std::mt19937& r) {
            if (db.transponderCount() == 0) {
                return;
            }
            const int t = transponder(db, r);
            // A slot already marked `kDeleted` is left untouched by the reference. After a
            // reference deletion the favourites are remapped, then the tables are compared.
            if (db.transponder(t).satellite() != core::TransponderRecord::kDeleted) {
                edittest::reference::deleteTransponder(db, t);
                db.remapFavourites();
            }
        });
}

TEST(TableOperations, SatelliteDeletionMatchesTheStepByStepCascade) {
    edittest::RandomShape shape;
    shape.emptyNumbers = true;
    compareOnRandomDatabases(
        shape,
        [](core::ChannelDatabase& db, std::mt19937& r) {
            const edit::EditResult result =
                edit::SatelliteEditor::deleteSatellite(db, pick(r, 0, db.satelliteCount() - 1));
            // Every satellite picked lies inside the count, so each deletion is expected to
            // succeed.
            EXPECT_TRUE(result.ok());
            return result.change;
        },
        [](core::ChannelDatabase& db, std::mt19937& r) {
            edittest::reference::deleteSatellite(db, pick(r, 0, db.satelliteCount() - 1));
        });
}

TEST(TableOperations, SatelliteDeletionMovesTheLaterSatellitesDown) {
    // Per the comment below, the fixture spreads transponders over the five satellites in turn:
    // satellite 2 owns transponders 2, 7, 12 and 17. Sixty services over 20 transponders is three
    // each, so losing four transponders takes 12 services, leaving 48.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, 5, 20, 60, 5);
    const core::SatelliteRecord third = db.satellite(3);
    const core::SatelliteRecord fourth = db.satellite(4);
    // Records and a whole copy are kept from before, to compare against once the later satellites
    // have shifted down.
    const auto before = db;
    ASSERT_TRUE(edit::SatelliteEditor::deleteSatellite(db, 2).ok());

    EXPECT_EQ(db.satelliteCount(), 4);
    EXPECT_EQ(db.satellite(2).name(), third.name());
    EXPECT_EQ(db.satellite(2).index(), 2);
    EXPECT_EQ(db.satellite(3).name(), fourth.name());
    EXPECT_EQ(db.satellite(3).index(), 3);
    // The last slot, freed by the shift, reads as a free slot.
    EXPECT_EQ(db.satellite(4), core::SatelliteRecord::freeSlot());
    // Transponders 2, 7, 12, 17 were satellite 2's; those of 3 and 4 now name 2 and 3.
    EXPECT_EQ(db.transponderCount(), 16);
    for (int t = 0; t < db.transponderCount(); ++t) {
        EXPECT_NE(db.transponder(t).frequency(), before.transponder(2).frequency());
    }
    // Transponders are compacted as well. The old slot 3 now sits at 2 and names satellite 2,
    // which was satellite 3.
    EXPECT_EQ(db.transponder(2).satellite(), 2); // former slot 3 of satellite 3
    EXPECT_EQ(db.transponder(3).satellite(), 3); // former slot 4 of satellite 4
    EXPECT_EQ(db.serviceCount(), 48);
    // Services are renumbered so that index equals slot, and every transponder reference falls
    // inside the shrunken table.
    for (int s = 0; s < db.serviceCount(); ++s) {
        EXPECT_EQ(db.service(s).index(), s);
        EXPECT_LT(db.service(s).transponderIndex(), db.transponderCount());
    }

    // A satellite not in use, or beyond the satellites in use, is refused without a change.
    const auto kept = db;
    // After the deletion only four satellites remain, so slot 4 is free and refused. -1 is refused
    // too, and `sameTables` confirms that neither refusal changed anything.
    EXPECT_FALSE(edit::SatelliteEditor::deleteSatellite(db, 4).ok());
    EXPECT_FALSE(edit::SatelliteEditor::deleteSatellite(db, -1).ok());
    EXPECT_TRUE(sameTables(db, kept));
}

TEST(TableOperations, SatelliteWithMoreThan200TranspondersLeavesNoneBehind) {
    // The list a satellite shows stops at 200; the ones beyond would otherwise pass to the next satellite.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, 2, 260, 520, 0);
    // Setting 240 transponders to satellite 0 leaves the other 20 with the fixture's own
    // alternation. Half of those, 10, also land on satellite 0, which gives the 250 the comment
    // states.
    for (int t = 0; t < 240; ++t) {
        db.transponder(t).setSatellite(0);
    }
    // Satellite 0 has 250 transponders, satellite 1 the other 10, each with two services.
    ASSERT_TRUE(edit::SatelliteEditor::deleteSatellite(db, 0).ok());
    // 260 − 250 leaves 10 transponders. At two services each that is 20 services.
    EXPECT_EQ(db.transponderCount(), 10);
    for (int t = 0; t < db.transponderCount(); ++t) {
        EXPECT_EQ(db.transponder(t).satellite(), 0); // the former satellite 1
    }
    EXPECT_EQ(db.serviceCount(), 20);
}

TEST(TableOperations, FavouritesFollowASatelliteDeletion) {
    for (int seed = 0; seed < 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(static_cast<unsigned>(seed));
        core::ChannelDatabase db = randomDatabase(rng);
        db.normalise();
        // A database without transponders gives the services nothing to point at, so the seed is
        // skipped.
        if (db.transponderCount() == 0) {
            continue;
        }
        // Rows of a service without a transponder carry satellite 0 and would go with satellite 0; a row without a
        // name is no list entry at all.
        for (int s = 0; s < db.serviceCount(); ++s) {
            db.service(s).setServiceName("S" + std::to_string(s));
            // A reference beyond the table is replaced by a valid transponder, so every named row
            // belongs to a real satellite.
            if (db.service(s).transponderIndex() >= db.transponderCount()) {
                db.service(s).setTransponderIndex(static_cast<std::uint16_t>(pick(rng, 0, db.transponderCount() - 1)));
            }
        }
        edittest::tagRecords(db);
        favourites::FavouriteWorkingLists lists;
        // The grids are filled before the deletion and then brought up to date only through
        // `result.applyTo`.
        lists.fill(db);
        const core::ChannelDatabase before = db;
        const int a = pick(rng, 0, db.satelliteCount() - 1);
        const edit::EditResult result = edit::SatelliteEditor::deleteSatellite(db, a);
        ASSERT_TRUE(result.ok());
        result.applyTo(lists);

        for (int k = 0; k < 5; ++k) {
            for (const favourites::FavouriteRow& row : lists.grid(k).rows()) {
                if (!row.namesMainService()) {
                    continue;
                }
                // Each row still names the service it named, with its satellite's new number.
                ASSERT_LT(row.slot, db.serviceCount());
                // A row that still matches a row built afresh for its slot has followed its
                // service, including the service's new satellite number.
                EXPECT_EQ(row, favourites::FavouriteRow::forService(db, row.slot));
            }
        }
        // The stored lists went the same way as the grids.
        core::ChannelDatabase rebuilt = db;
        // The grids are written back to a copy and compared with the lists that `deleteSatellite`
        // stored in `db` itself.
        lists.rebuild(rebuilt);
        rebuilt.compactFavourites(); // an empty grid is written back as its placeholder, one 0xFFFF entry
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(edittest::storedList(rebuilt, k), edittest::storedList(db, k));
        }
        EXPECT_EQ(result.deletedSatellite, a);
        EXPECT_TRUE(mapsAgree(before, db, result.change));
    }
}

TEST(TableOperations, DeletedTransponderStaysAHoleUntilCompaction) {
    // Per the comment below, service s is on transponder s % 6, so deleting transponder 2 takes
    // services 2 and 8.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 6, 12, 0);
    // Services 0..11 sit on transponders 0..5 twice over.
    const edit::EditResult result = edit::TransponderEditor::deleteTransponder(db, 2);
    ASSERT_TRUE(result.ok());
    // The count stays at 6 because the slot becomes a hole marked `kDeleted` with an all-ones
    // frequency.
    EXPECT_EQ(db.transponderCount(), 6);
    EXPECT_EQ(db.transponder(2).satellite(), core::TransponderRecord::kDeleted);
    EXPECT_EQ(db.transponder(2).frequency(), 0xFFFFFFFFu);
    // No transponder moves, so the transponder map is empty. In the service map, 2 and 8 go to -1
    // and every later service moves down past the removed ones: 3→2 up to 11→9.
    EXPECT_TRUE(result.change.transponders.empty());
    EXPECT_EQ(result.change.services.newSlotOf(), (std::vector<int>{0, 1, -1, 2, 3, 4, 5, 6, -1, 7, 8, 9}));
    EXPECT_EQ(db.serviceCount(), 10);
    // The new service 2 is the old service 3, still on transponder 3 until compaction.
    EXPECT_EQ(db.service(2).transponderIndex(), 3);

    // Compaction drops the hole and lowers references above it by one. Service 2's 3 becomes 2,
    // while service 1's 1 is below the hole and unchanged.
    db.compactTransponders();
    EXPECT_EQ(db.transponderCount(), 5);
    EXPECT_EQ(db.service(2).transponderIndex(), 2);
    EXPECT_EQ(db.service(1).transponderIndex(), 1);

    // A hole or a slot beyond the table is no transponder to delete.
    EXPECT_FALSE(edit::TransponderEditor::deleteTransponder(db, 5).ok());
}

TEST(TableOperations, CompactAfterSatelliteLowersTheSatellitesAbove) {
    core::ChannelDatabase db(core::ReceiverModel::Model2);
    // 255 marks a slot whose bytes are all 0xFF. Satellites 0, 2 and 3 hold the others.
    const int sats[] = {0, 255, 2, 3, 255, 3, 0};
    for (int t = 0; t < 7; ++t) {
        if (sats[t] == 255) {
            db.transponder(t).bytes.fill(0xFF);
        } else {
            db.transponder(t).setSatellite(static_cast<std::uint8_t>(sats[t]));
            db.transponder(t).setIndex(static_cast<std::uint16_t>(t));
        }
    }
    db.setTransponderCount(7);
    // The references cover live slots, the dropped slots 1 and 5, slot 7 beyond the seven
    // transponders, 3500, and 0xFFFF.
    const int refs[] = {0, 1, 2, 3, 5, 6, 7, 3500, 0xFFFF};
    for (int s = 0; s < 9; ++s) {
        core::ServiceRecord r;
        r.setIndex(static_cast<std::uint16_t>(s));
        r.setTransponderIndex(static_cast<std::uint16_t>(refs[s]));
        db.putService(s, r);
    }
    db.setServiceCount(9);

    // All-0xFF slots 1 and 4 are dropped, and the rest close up: 0→0, 2→1, 3→2, 5→3, 6→4. Only
    // satellite numbers above 2 drop by one, so 3 becomes 2 while 0 and 2 stay.
    const core::TableChange change = edit::CompactAfterSatellite(db, 2);
    EXPECT_EQ(change.transponders.newSlotOf(), (std::vector<int>{0, -1, 1, 2, -1, 3, 4}));
    EXPECT_EQ(db.transponderCount(), 5);
    const int satellitesAfter[] = {0, 2, 2, 2, 0};
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(db.transponder(t).satellite(), satellitesAfter[t]) << t;
    }
    EXPECT_EQ(db.transponder(5).satellite(), 255);
    // Dropped and unknown transponders give 0xFFFF; 3500 and above are no slot and stay.
    const int refsAfter[] = {0, 0xFFFF, 1, 2, 3, 4, 0xFFFF, 3500, 0xFFFF};
    for (int s = 0; s < 9; ++s) {
        EXPECT_EQ(db.service(s).transponderIndex(), refsAfter[s]) << s;
    }
}

TEST(TableOperations, ClearTranspondersDropsEveryTransponder) {
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 6, 8, 0);
    // A reference beyond the six transponders, to see how it differs from the in-range ones.
    db.service(7).setTransponderIndex(100);
    const core::TableChange change = edit::ClearTransponders(db);
    EXPECT_EQ(db.transponderCount(), 0);
    EXPECT_EQ(db.transponder(5).satellite(), 255);
    EXPECT_EQ(change.transponders.newSlotOf(), std::vector<int>(6, -1));
    // No service is removed, so the service map is empty.
    EXPECT_TRUE(change.services.empty());
    // In-range references become 255, while the out-of-range 100 on service 7 becomes 0xFFFF.
    EXPECT_EQ(db.service(0).transponderIndex(), 255);
    EXPECT_EQ(db.service(7).transponderIndex(), 0xFFFF);
}

TEST(TableOperations, ChannelDeletionFollowsThroughTheFavourites) {
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, 2, 4, 12, 0);
    core::FavouriteList list = db.favourites(0);
    // List 0 gets 9, 10, 11 and 10, with slot 10 appearing twice.
    for (int s : {9, 10, 11, 10}) {
        list.append(static_cast<std::uint16_t>(s));
    }
    favourites::FavouriteWorkingLists lists;
    lists.fill(db);

    // Deleting slot 10 removes both of its entries and lowers 11 to 10, so {9, 10, 11, 10} becomes
    // {9, 10}.
    const edit::EditResult result = edit::ChannelEditor::deleteChannel(db, 10);
    ASSERT_TRUE(result.ok());
    result.applyTo(lists);
    EXPECT_EQ(db.serviceCount(), 11);
    EXPECT_EQ(db.service(10).serviceName(), "Channel 11");
    EXPECT_EQ(db.service(10).index(), 10);
    EXPECT_EQ(edittest::storedList(db, 0), (std::vector<int>{9, 10}));
    // The grid agrees with the stored list: two rows, the second now slot 10 with the name of the
    // old slot 11.
    ASSERT_EQ(lists.grid(0).dataRowCount(), 2);
    EXPECT_EQ(lists.grid(0).rows()[1].slot, 10);
    EXPECT_EQ(lists.grid(0).rows()[1].name, "Channel 11");

    // The only service: the table is emptied whole.
    core::ChannelDatabase one = testsupport::makeDatabase(core::ReceiverModel::Model2, 1, 1, 1, 0);
    // Deleting the only service empties the table. Trying again on the empty table is refused with
    // the key `v_021`.
    ASSERT_TRUE(edit::ChannelEditor::deleteChannel(one, 0).ok());
    EXPECT_EQ(one.serviceCount(), 0);
    EXPECT_EQ(one.service(0), core::ServiceRecord::emptySlot());
    EXPECT_EQ(edit::ChannelEditor::deleteChannel(one, 0).refusal->key(), "v_021");
}
