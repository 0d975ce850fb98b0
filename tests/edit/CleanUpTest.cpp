// The clean-up: decision rules, the exact log, what stays, the favourites, all or nothing, and the one-pass run
// against the step-by-step scan through the views' own lists.
#include "edit/CleanUp.h"
#include "EditFixtures.h"
#include "ReferenceEditing.h"
#include "favourites/FavouriteWorkingLists.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace orbedit;
using edit::CleanOptions;
using edit::CleanResult;
using edit::CleanUp;

namespace {

// Builds a bare service with provider "P", which the logs show as "Prov: P". Both PIDs set to zero
// make a channel "empty". The service ID defaults to 100, because ID 0 is itself a deletion rule.
core::ServiceRecord service(const std::string& name, int type, int video, int audio, int sid = 100,
                            bool locked = false) {
    core::ServiceRecord r;
    r.setServiceName(name);
    r.setProviderName("P");
    r.setServiceType(static_cast<std::uint8_t>(type));
    r.setVideoPid(static_cast<std::uint16_t>(video));
    r.setAudioPid(static_cast<std::uint16_t>(audio));
    r.setServiceId(static_cast<std::uint16_t>(sid));
    r.setLocked(locked);
    return r;
}

// Starts from the default options and sets one box through a pointer to member. Every other box
// keeps its default, so TV and radio stay ticked.
CleanOptions with(bool CleanOptions::*box, bool on) {
    CleanOptions o;
    o.*box = on;
    return o;
}

// Satellite 0 "Astra 1" at 19.2 E with three transponders; satellite 1 "Hotbird" without any.
class CleanUpFixture : public ::testing::Test {
protected:
    // The tuning values used here show up in the expected log. Polarisation 1 prints as "V" and 0
    // as "H", and FEC 3, 5 and 7 print as "3/4", "7/8" and "Auto". Position 192 with direction 2
    // prints as "19.2  E".
    void SetUp() override {
        addSatellite(0, "Astra 1", 192, 2);
        addSatellite(1, "Hotbird", 130, 2);
        addTransponder(0, 11778, 1, 27500, 3); // Gamma, Beta, Alpha: two of them deletable
        addTransponder(1, 10714, 0, 22000, 5); // empty from the start
        addTransponder(2, 12000, 0, 27500, 7); // one channel with a blank name
        put(0, service("Gamma", 1, 101, 102), 0);
        put(1, service("Beta", 2, 0, 0), 0);
        put(2, service("Alpha", 1, 0, 0), 0);
        put(3, service("   ", 1, 300, 301), 2);
        // The service count is set only after all four slots are written, and countSatellites runs
        // once the satellites are in place.
        db.setServiceCount(4);
        db.countSatellites();
    }
    // Starts from a free-slot record and marks it in use at the given slot.
    void addSatellite(int slot, const std::string& name, int position, int direction) {
        core::SatelliteRecord s = core::SatelliteRecord::freeSlot();
        s.setName(name);
        s.setPosition(static_cast<std::uint16_t>(position));
        s.setDirection(direction);
        s.setIndex(static_cast<std::uint8_t>(slot));
        s.setInUse(true);
        db.setSatellite(slot, s);
    }
    // Every transponder goes on satellite 0, with the frequency stored in kHz. The transponder
    // count is set to slot + 1, so calls must come in rising slot order or the count would shrink.
    void addTransponder(int slot, int mhz, int pol, int rate, int fec) {
        core::TransponderRecord& t = db.transponder(slot);
        t.setSatellite(0);
        t.setIndex(static_cast<std::uint16_t>(slot));
        t.setFrequency(static_cast<std::uint32_t>(mhz * 1000));
        t.setSymbolRate(static_cast<std::uint16_t>(rate));
        t.setTuning(static_cast<std::uint8_t>(0x30 | pol << 3 | fec));
        db.setTransponderCount(static_cast<std::uint16_t>(slot + 1));
    }
    // Writes the slot and transponder into the record itself, so its index matches the slot it is
    // stored in.
    void put(int slot, core::ServiceRecord r, int transponder) {
        r.setIndex(static_cast<std::uint16_t>(slot));
        r.setTransponderIndex(static_cast<std::uint16_t>(transponder));
        db.putService(slot, r);
    }

    core::ChannelDatabase db{core::ReceiverModel::Model2};
};

} // namespace

TEST(CleanUpRules, FirstRuleThatAppliesDecides) {
    struct Case {
        const char* what;
        core::ServiceRecord service;
        CleanOptions options;
        bool deleted;
    };
    CleanOptions none;
    // With TV and radio unticked, the name and service-ID rules can be tested apart from the
    // emptiness rules.
    none.cbCleanTV = none.cbCleanRad = false;
    // A channel with PIDs whose name field holds exactly these bytes, zeros after them.
    const auto named = [](std::string bytes) {
        core::ServiceRecord r = service("A", 1, 5, 6);
        bytes.resize(core::ServiceRecord::kNameSize, '\0');
        std::copy(bytes.begin(), bytes.end(), r.bytes.begin() + core::ServiceRecord::kNameOffset);
        return r;
    };
    // An empty channel needs both PIDs at zero, so a TV channel with only audio is kept. Type 3,
    // and type 0, are kept under the defaults because data is unticked. A blank or empty name and
    // service ID 0 delete even with nothing ticked. Bytes after the terminating zero do not count,
    // and "  \001A" is not blank.
    const Case cases[] = {
        {"empty TV, defaults", service("A", 1, 0, 0), {}, true},
        {"empty radio, defaults", service("A", 2, 0, 0), {}, true},
        {"empty data, defaults", service("A", 3, 0, 0), {}, false},
        {"empty data, data ticked", service("A", 3, 0, 0), with(&CleanOptions::cbCleanData, true), true},
        {"TV with audio only", service("A", 1, 0, 5), {}, false},
        {"empty TV, TV unticked", service("A", 1, 0, 0), with(&CleanOptions::cbCleanTV, false), false},
        {"empty radio, radio unticked", service("A", 2, 0, 0), with(&CleanOptions::cbCleanRad, false), false},
        {"empty type 0", service("A", 0, 0, 0), {}, false},
        {"locked with PIDs, defaults", service("A", 1, 5, 6, 100, true), {}, false},
        {"locked with PIDs, lock ticked", service("A", 1, 5, 6, 100, true), with(&CleanOptions::cbCleanLock, true),
         true},
        {"empty name, nothing ticked", service("", 1, 5, 6), none, true},
        {"blank name, nothing ticked", service(" \t ", 1, 5, 6), none, true},
        {"blank name, a letter after its end", named(std::string(" \0X", 3)), none, true},
        {"blanks filling the name field", named(std::string(core::ServiceRecord::kNameSize, ' ')), none, true},
        {"name after blanks, nothing ticked", named("  \001A"), none, false},
        {"service ID 0, nothing ticked", service("A", 1, 5, 6, 0), none, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanUp::shouldDelete(c.service, c.options), c.deleted) << c.what;
    }
}

TEST(CleanUpRules, OptionsDefaultsWarningAndReset) {
    const CleanOptions defaults;
    EXPECT_FALSE(defaults.cbCleanSat || defaults.cbCleanTP || defaults.cbCleanData || defaults.cbCleanLock);
    EXPECT_TRUE(defaults.cbCleanTV && defaults.cbCleanRad);
    EXPECT_FALSE(defaults.needsWarning());
    EXPECT_TRUE(with(&CleanOptions::cbCleanTP, true).needsWarning());
    EXPECT_TRUE(with(&CleanOptions::cbCleanSat, true).needsWarning());

    // afterRun leaves only one of these six ticked boxes on. Per the expectations just above, a
    // warning is needed when the transponder box or the satellite box is ticked.
    CleanOptions all{true, true, false, false, true, true};
    const CleanOptions after = all.afterRun();
    EXPECT_EQ(after, (CleanOptions{false, false, false, false, true, false}));
    // The conversion's clean-up adds empty transponders and data channels to what the panel holds.
    EXPECT_EQ(CleanOptions{}.forConversion(), (CleanOptions{false, true, true, true, true, false}));
}

TEST_F(CleanUpFixture, LogsEveryStepInListOrder) {
    // The scan shows the log order. Alpha (slot 2) is logged before Beta (slot 1), and the
    // transponders appear as 10714, 11778, 12000, so neither list is in slot order. The "sID"
    // field prints the slot and "tID" the transponder. Gamma stays because its PIDs are non-zero,
    // the blank-named channel goes, and Hotbird has only a header because it has no transponders.
    const CleanResult result = CleanUp::run(db, with(&CleanOptions::cbCleanTP, true));
    ASSERT_TRUE(result.ok);
    const std::vector<std::string> expected = {
        "*** Scanning satellite : Astra 1 - 19.2  E",
        "**  Scanning Transponders ...",
        "    Deleting empty transponder 10714 H 22000 7/8",
        "    Scanning services for transponder 11778 V 27500 3/4",
        "    1 - Deleting channel [Alpha] - Tp 11778 V 27500 3/4 (Astra 1 - Prov: P) - sID: 2 - tID: 0",
        "    2 - Deleting channel [Beta] - Tp 11778 V 27500 3/4 (Astra 1 - Prov: P) - sID: 1 - tID: 0",
        "    Scanning services for transponder 12000 H 27500 Auto",
        "    3 - Deleting channel [   ] - Tp 12000 H 27500 Auto (Astra 1 - Prov: P) - sID: 3 - tID: 2",
        "*** Scanning satellite : Hotbird - 13.0  E",
    };
    EXPECT_EQ(result.log.lines(), expected);
    EXPECT_EQ(result.deletedChannels, 3);
    EXPECT_EQ(result.deletedTransponders, 1);
    // These counts describe the database as it was before the run: four services, although one is
    // left afterwards.
    EXPECT_EQ(result.serviceCount, 4);
    EXPECT_EQ(result.satelliteCount, 2);

    // Only Gamma is left. Transponders 0 and 2 lost their channels during the scan and stay; the empty one is a
    // hole until the next compaction.
    EXPECT_EQ(db.serviceCount(), 1);
    EXPECT_EQ(db.service(0).serviceName(), "Gamma");
    EXPECT_EQ(db.transponderCount(), 3);
    EXPECT_EQ(db.transponder(0).satellite(), 0);
    EXPECT_EQ(db.transponder(1).satellite(), core::TransponderRecord::kDeleted);
    EXPECT_EQ(db.transponder(2).satellite(), 0);
    // newSlotOf maps each old slot to its new one, with -1 for a deleted slot. The emptied
    // transponder only becomes a hole, so no transponder is renumbered and that map is empty.
    EXPECT_EQ(result.change.services.newSlotOf(), (std::vector<int>{0, -1, -1, -1}));
    EXPECT_TRUE(result.change.transponders.empty());
}

TEST_F(CleanUpFixture, EmptyTransponderIsKeptAndUnloggedWithoutItsOption) {
    // Under the defaults the transponder box is off, so the empty 10714 transponder stays on
    // satellite 0 and no line mentions it.
    const CleanResult result = CleanUp::run(db, CleanOptions{});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.log.text().find("10714"), std::string::npos) << result.log.text();
    EXPECT_EQ(db.transponder(1).satellite(), 0);
    EXPECT_EQ(result.deletedTransponders, 0);
}

TEST_F(CleanUpFixture, FavouritesFollowTheDeletedChannels) {
    // Slots 4 and 5: two more channels after the deleted ones, both favourites.
    put(4, service("Delta", 1, 7, 8), 0);
    put(5, service("Echo", 1, 9, 10), 0);
    db.setServiceCount(6);
    core::FavouriteList list = db.favourites(0);
    // Stored list 1 becomes 5, 1, 4, 2, 0. Slots 1 and 2 are deleted by the run, and slots 5 and 4
    // move down to 2 and 1.
    for (int s : {5, 1, 4, 2, 0}) {
        list.append(static_cast<std::uint16_t>(s));
    }
    favourites::FavouriteWorkingLists lists;
    lists.fill(db);

    const CleanResult result = CleanUp::run(db, CleanOptions{});
    ASSERT_TRUE(result.ok);
    // applyTo remaps the grids that were filled before the run, following the result's change
    // maps. It also drops rows for deleted slots, which leaves Echo, Delta, Gamma.
    result.applyTo(lists, db);

    // Gamma, Delta, Echo are now slots 0, 1, 2; the stored list and the grid still name them, in their order.
    EXPECT_EQ(edittest::storedList(db, 0), (std::vector<int>{2, 1, 0}));
    std::vector<std::string> names;
    for (const favourites::FavouriteRow& row : lists.grid(0).rows()) {
        names.push_back(db.service(row.slot).serviceName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Echo", "Delta", "Gamma"}));
    for (int s = 0; s < db.serviceCount(); ++s) {
        EXPECT_EQ(db.service(s).index(), s);
    }
}

TEST_F(CleanUpFixture, FailureLeavesTheDatabaseAsItWas) {
    // Holes and numbering that the preparation would change: a failure after it must undo that too.
    db.transponder(1).bytes.fill(0xFF);
    db.service(0).setIndex(7);
    const core::ChannelDatabase before = db;
    // The callback throws when called for satellite 1, after satellite 0 has already been
    // processed. The run must report the error text and the note that the database is unchanged,
    // and it must drop the partial log.
    const CleanResult result = CleanUp::run(db, CleanOptions{}, [](int satellite, int) {
        if (satellite == 1) {
            throw std::runtime_error("disk on fire");
        }
    });
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.failure.find("disk on fire"), std::string::npos);
    EXPECT_NE(result.failure.find("The database is unchanged."), std::string::npos);
    EXPECT_TRUE(result.log.empty());
    EXPECT_TRUE(edittest::sameTables(db, before));
}

TEST(CleanUpLog, SavedOneLinePerLineAndAFailedWriteIsReported) {
    const auto dir = testsupport::freshTestDir("orbedit-clean-");
    edit::CleanLog log;
    // Holds UTF-8 bytes, which must be written back unchanged.
    log.add("*** Scanning satellite : T\xc3\xbcrksat - 42.0  E");
    log.add("**  Scanning Transponders ...");
    // The file gets each line followed by "\n", with no other separators. kLogFileName names the
    // file read back just below.
    ASSERT_EQ(CleanUp::writeLog(dir / CleanUp::kLogFileName, log), core::AtomicFile::Status::Ok);
    std::ifstream in(dir / "CleanDataBase.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "*** Scanning satellite : T\xc3\xbcrksat - 42.0  E\n**  Scanning Transponders ...\n");
    EXPECT_EQ(log.line(1), "**  Scanning Transponders ...");

    // A directory that was never created cannot take the file, so the status is not Ok.
    EXPECT_NE(CleanUp::writeLog(dir / "missing" / CleanUp::kLogFileName, log), core::AtomicFile::Status::Ok);
}

TEST(CleanUpScan, SameTablesAndLogAsTheStepByStepScan) {
    const CleanOptions tp = with(&CleanOptions::cbCleanTP, true);
    const CleanOptions everything{true, true, true, true, true, true};
    const std::vector<CleanOptions> optionSets = {
        CleanOptions{}, tp, everything, with(&CleanOptions::cbCleanLock, true), with(&CleanOptions::cbCleanData, true)};
    // 150 seeded random databases, with option sets taken in turn by seed modulo 5. Each run is
    // compared with the reference scan on a separate copy of the same tagged database: log lines,
    // deleted count, tables, and whether the change maps agree with the before and after tables.
    for (int seed = 0; seed < 150; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        core::ChannelDatabase before = edittest::randomDatabase(rng);
        edittest::tagRecords(before);
        const CleanOptions& options = optionSets[static_cast<std::size_t>(seed) % optionSets.size()];
        SCOPED_TRACE("seed " + std::to_string(seed));

        core::ChannelDatabase ours = before;
        const CleanResult result = CleanUp::run(ours, options);
        core::ChannelDatabase theirs = before;
        const edittest::reference::CleanRun expected = edittest::reference::clean(theirs, options);

        ASSERT_TRUE(result.ok);
        ASSERT_EQ(result.log.lines(), expected.log);
        EXPECT_EQ(result.deletedChannels, expected.deleted);
        ASSERT_TRUE(edittest::sameTables(ours, theirs));
        ASSERT_TRUE(edittest::mapsAgree(before, ours, result.change));
    }
}

namespace {

// Three satellites at 19.2: "Astra 1" and "Astra 2" East, "Astra W" West. Transponders, all vertical unless said:
// 0 Astra 1 11778; 1 Astra 1 11778.9 (kHz 11778900); 2 Astra 2 11779; 3 Astra 1 11778 H; 4 Astra W 11778;
// 5 Astra 1 11780.
class DuplicatesFixture : public ::testing::Test {
protected:
    // Directions are 2 for the first two satellites and 1 for "Astra W", which the log prints as E
    // and W. Every transponder uses symbol rate 27500 and FEC 3, printed as "27500 3/4".
    void SetUp() override {
        const char* const names[] = {"Astra 1", "Astra 2", "Astra W"};
        for (int s = 0; s < 3; ++s) {
            core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
            r.setName(names[s]);
            r.setPosition(192);
            r.setDirection(s == 2 ? 1 : 2);
            r.setIndex(static_cast<std::uint8_t>(s));
            r.setInUse(true);
            db.setSatellite(s, r);
        }
        const struct {
            int satellite;
            std::uint32_t khz;
            int pol;
        } tps[] = {{0, 11778000, 1}, {0, 11778900, 1}, {1, 11779000, 1},
                   {0, 11778000, 0}, {2, 11778000, 1}, {0, 11780000, 1}};
        for (int t = 0; t < 6; ++t) {
            core::TransponderRecord& r = db.transponder(t);
            r.setSatellite(static_cast<std::uint8_t>(tps[t].satellite));
            r.setIndex(static_cast<std::uint16_t>(t));
            r.setFrequency(tps[t].khz);
            r.setSymbolRate(27500);
            r.setTuning(static_cast<std::uint8_t>(0x30 | tps[t].pol << 3 | 3));
        }
        db.setTransponderCount(6);
        db.countSatellites();
    }
    // A channel named `name` with service ID `sid`, type `type` (PIDs unless `empty`) on transponder `tp`.
    void add(const std::string& name, int sid, int type, int tp, bool empty = false) {
        // Slots follow the order of calls, because each channel is appended at the current service
        // count.
        core::ServiceRecord r = service(name, type, empty ? 0 : 100, empty ? 0 : 101, sid);
        const int slot = db.serviceCount();
        r.setIndex(static_cast<std::uint16_t>(slot));
        r.setTransponderIndex(static_cast<std::uint16_t>(tp));
        db.putService(slot, r);
        db.setServiceCount(static_cast<std::uint16_t>(slot + 1));
    }
    // Lists (duplicate slot, keeper slot) pairs in the order the result reports them.
    static std::vector<std::pair<int, int>> pairs(const CleanResult& r) {
        std::vector<std::pair<int, int>> out;
        for (const edit::DuplicateChannel& d : r.duplicates) {
            out.emplace_back(d.slot, d.keeper);
        }
        return out;
    }
    // Names of the remaining services in slot order, to show which ones survived and how they were
    // compacted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int s = 0; s < db.serviceCount(); ++s) {
            out.push_back(db.service(s).serviceName());
        }
        return out;
    }

    core::ChannelDatabase db{core::ReceiverModel::Model2};
};

// Adds the duplicates box to the given options, which are the defaults unless others are passed.
CleanOptions duplicatesOn(CleanOptions o = {}) {
    o.cbCleanDup = true;
    return o;
}

} // namespace

TEST_F(DuplicatesFixture, GroupsOfTwoToFourGoIntoTheirEarliestChannel) {
    add("One", 100, 1, 0);   // 0  keeper of 1, 2, 3
    add("One", 100, 1, 1);   // 1  900 kHz away
    add("One b", 100, 1, 2); // 2  another satellite at the same position, 1 MHz away; names do not count
    add("One", 100, 1, 0);   // 3  the same transponder
    add("Two", 200, 2, 0);   // 4  keeper of 5 (radio)
    add("Two", 200, 2, 2);   // 5
    add("Data", 300, 3, 0);  // 6  keeper of 7, 8: data, and every other type counting as data
    add("Data", 300, 0, 1);  // 7
    add("Data", 300, 7, 5);  // 8  11780: 2 MHz from 6, near only 7, which is a duplicate: a keeper of its own
    add("Lone", 400, 1, 0);  // 9  nothing like it
    // Not duplicates of 0: another type, another service ID, the other polarisation, the other direction, 2 MHz.
    add("One", 100, 2, 0); // 10 radio: keeper of its own
    add("One", 101, 1, 0); // 11
    add("One", 100, 1, 3); // 12
    add("One", 100, 1, 4); // 13
    add("One", 100, 1, 5); // 14

    // Every channel here has PIDs, a name and a non-zero ID, so the duplicate rule is the only one
    // that deletes. That is why deletedChannels equals deletedDuplicates, and the survivors keep
    // their relative order. The final log line gives the duplicate total.
    const CleanResult r = CleanUp::run(db, duplicatesOn());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(pairs(r), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {5, 4}, {7, 6}}));
    EXPECT_EQ(r.deletedDuplicates, 5);
    EXPECT_EQ(r.deletedChannels, 5);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"One", "Two", "Data", "Data", "Lone", "One", "One", "One", "One", "One"}));
    EXPECT_EQ(r.log.lines().back(), "*** Duplicate channels deleted: 5");
}

TEST_F(DuplicatesFixture, AChainWithinOneMegahertzKeepsItsFarEnd) {
    // 11778 - 11779 - 11780: the middle one is a duplicate of the first, and a duplicate keeps nothing, so the
    // last, 2 MHz from the first, stays.
    add("A", 100, 1, 0);
    add("B", 100, 1, 2);
    add("C", 100, 1, 5);
    // Only B is paired with A. C keeps its place as the second survivor, after compaction.
    const CleanResult r = CleanUp::run(db, duplicatesOn());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(pairs(r), (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(DuplicatesFixture, OnlyChannelsTheOtherOptionsKeepCount) {
    // Whether slot 0 exists when duplicates are grouped decides the keeper. If the emptiness rule
    // removes it first, Full at slot 1 keeps slot 2. If it stays, it becomes the keeper of both
    // Full channels.
    add("Empty", 100, 1, 0, true); // 0 an empty TV channel: gone by its own rule when cbCleanTV is ticked
    add("Full", 100, 1, 0);        // 1
    add("Full", 100, 1, 1);        // 2
    struct Case {
        const char* what;
        CleanOptions options;
        std::vector<std::pair<int, int>> duplicates;
        std::vector<std::string> left;
    };
    CleanOptions keepEmpty;
    keepEmpty.cbCleanTV = false;
    const Case cases[] = {
        {"empty TV deleted", duplicatesOn(), {{2, 1}}, {"Full"}},
        {"empty TV kept", duplicatesOn(keepEmpty), {{1, 0}, {2, 0}}, {"Empty"}},
        {"duplicates off", CleanOptions{}, {}, {"Full", "Full"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::ChannelDatabase copy = db;
        const CleanResult r = CleanUp::run(copy, c.options);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(pairs(r), c.duplicates);
        std::vector<std::string> left;
        for (int s = 0; s < copy.serviceCount(); ++s) {
            left.push_back(copy.service(s).serviceName());
        }
        EXPECT_EQ(left, c.left);
        // The summary line appears exactly when the duplicates box is ticked.
        EXPECT_EQ(r.log.text().find("Duplicate channels deleted") != std::string::npos, c.options.cbCleanDup);
    }
}

TEST_F(DuplicatesFixture, TheLogNamesEachDuplicatesKeeper) {
    add("Keeper", 100, 1, 0);
    add("Later", 100, 1, 1);
    add("Empty", 5, 1, 0, true);
    // The empty-channel and duplicate deletions share one running number (1, then 2). The
    // duplicate's line adds the keeper's slot and name. 11778.9 MHz prints as 11778, so two scan
    // headers read alike. Transponder 1 loses its only channel during the scan and is not logged
    // as deleted. The listing is by frequency, with 11778 H before 11778 V and 11780 last, not by
    // transponder slot.
    const CleanResult r = CleanUp::run(db, duplicatesOn(with(&CleanOptions::cbCleanTP, true)));
    ASSERT_TRUE(r.ok);
    const std::vector<std::string> expected = {
        "*** Scanning satellite : Astra 1 - 19.2  E",
        "**  Scanning Transponders ...",
        "    Deleting empty transponder 11778 H 27500 3/4",
        "    Scanning services for transponder 11778 V 27500 3/4",
        "    1 - Deleting channel [Empty] - Tp 11778 V 27500 3/4 (Astra 1 - Prov: P) - sID: 2 - tID: 0",
        "    Scanning services for transponder 11778 V 27500 3/4",
        "    2 - Deleting channel [Later] - Tp 11778 V 27500 3/4 (Astra 1 - Prov: P) - sID: 1 - tID: 1"
        " - duplicate of slot 0 [Keeper]",
        "    Deleting empty transponder 11780 V 27500 3/4",
        "*** Scanning satellite : Astra 2 - 19.2  E",
        "**  Scanning Transponders ...",
        "    Deleting empty transponder 11779 V 27500 3/4",
        "*** Scanning satellite : Astra W - 19.2  W",
        "**  Scanning Transponders ...",
        "    Deleting empty transponder 11778 V 27500 3/4",
        "*** Duplicate channels deleted: 1",
    };
    EXPECT_EQ(r.log.lines(), expected);
    // Two channels in total: the empty one and the duplicate.
    EXPECT_EQ(r.deletedChannels, 2);
}

TEST_F(DuplicatesFixture, FavouritesMoveToTheKeeperOrAreDropped) {
    add("Keeper", 100, 1, 0); // 0
    add("Other", 50, 1, 0);   // 1
    add("Dup A", 100, 1, 1);  // 2
    add("Dup B", 100, 1, 2);  // 3
    add("Dup C", 100, 1, 0);  // 4
    // After the run only Keeper (0) and Other (1) remain. The first duplicate in a list that lacks
    // the keeper takes the keeper's slot in place. Later duplicates, or ones whose keeper is
    // already in the list, are dropped. So 4, 1, 4 becomes 0, 1 and 2, 3, 1, 0 becomes 1, 0.
    const std::vector<std::vector<int>> lists = {
        {2, 3, 1, 0}, // the keeper is in the list (after them): both dropped
        {2, 3, 4},    // the first moves, the others find it there
        {1, 3, 2},    // moves where it stands
        {4, 1, 4},    // one duplicate twice
        {1},          // untouched
    };
    for (int k = 0; k < 5; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        for (const int e : lists[static_cast<std::size_t>(k)]) {
            list.append(static_cast<std::uint16_t>(e));
        }
    }
    favourites::FavouriteWorkingLists grids;
    // The grids are filled from a copy, so db itself enters the run exactly as set up here.
    core::ChannelDatabase filled = db;
    grids.fill(filled);
    // The bin starts with one row for Dup B (slot 3), to check that its row is remapped like the
    // list rows.
    grids.grid(favourites::FavouriteWorkingLists::kBin).rows() = {favourites::FavouriteRow::forService(db, 3)};

    const CleanResult r = CleanUp::run(db, duplicatesOn());
    ASSERT_TRUE(r.ok);
    r.applyTo(grids, db);
    ASSERT_EQ(names(), (std::vector<std::string>{"Keeper", "Other"}));
    const std::vector<std::vector<int>> expected = {{1, 0}, {0}, {1, 0}, {0, 1}, {1}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("list " + std::to_string(k + 1));
        EXPECT_EQ(edittest::storedList(db, k), expected[static_cast<std::size_t>(k)]);
        std::vector<int> rows;
        for (const favourites::FavouriteRow& row : grids.grid(k).rows()) {
            // Each remapped row must equal a fresh row built from the new database, so names and
            // data follow the keeper as well as the slot.
            EXPECT_EQ(row, favourites::FavouriteRow::forService(db, row.slot));
            rows.push_back(row.slot);
        }
        EXPECT_EQ(rows, expected[static_cast<std::size_t>(k)]);
    }
    // The recycle bin follows as a list does: a duplicate's row there names its keeper now.
    ASSERT_EQ(grids.grid(favourites::FavouriteWorkingLists::kBin).rows().size(), 1u);
    EXPECT_EQ(grids.grid(favourites::FavouriteWorkingLists::kBin).rows()[0].slot, 0);
}

TEST(CleanUpScan, DuplicatesAsTheLiteralDefinitionGivesThem) {
    // Few service IDs, satellites sharing positions and transponders 0.5 MHz apart make duplicates of every
    // shape: groups, chains, types, channels other rules delete, favourites of all of them.
    const std::vector<CleanOptions> optionSets = {duplicatesOn(), duplicatesOn(with(&CleanOptions::cbCleanTP, true)),
                                                  duplicatesOn(CleanOptions{true, true, true, true, true, true}),
                                                  duplicatesOn(with(&CleanOptions::cbCleanTV, false))};
    int duplicates = 0;
    for (int seed = 0; seed < 150; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        core::ChannelDatabase before = edittest::randomDatabase(rng);
        // Positions are 0 or 100 with either direction, so several satellites share a position.
        // Frequencies of live transponders are 11000 to 11002 MHz in 0.5 MHz steps. Non-zero
        // service IDs are 1 to 3, while ID 0 is left alone so that rule still deletes.
        for (int s = 0; s < before.countSatellites(); ++s) {
            core::SatelliteRecord sat = before.satellite(s);
            sat.setPosition(static_cast<std::uint16_t>(pick(0, 1) * 100));
            sat.setDirection(pick(1, 2));
            before.setSatellite(s, sat);
        }
        for (int t = 0; t < before.transponderCount(); ++t) {
            if (before.transponder(t).satellite() != core::TransponderRecord::kDeleted) {
                before.transponder(t).setFrequency(static_cast<std::uint32_t>(11000000 + pick(0, 4) * 500));
            }
        }
        for (int s = 0; s < before.serviceCount(); ++s) {
            if (before.service(s).serviceId() != 0) {
                before.service(s).setServiceId(static_cast<std::uint16_t>(pick(1, 3)));
            }
        }
        edittest::tagRecords(before);
        const CleanOptions& options = optionSets[static_cast<std::size_t>(seed) % optionSets.size()];
        SCOPED_TRACE("seed " + std::to_string(seed));

        core::ChannelDatabase ours = before;
        favourites::FavouriteWorkingLists grids;
        core::ChannelDatabase filled = before;
        grids.fill(filled);
        const CleanResult result = CleanUp::run(ours, options);
        result.applyTo(grids, ours);
        core::ChannelDatabase theirs = before;
        const edittest::reference::CleanRun expected = edittest::reference::clean(theirs, options);

        ASSERT_TRUE(result.ok);
        ASSERT_EQ(result.log.lines(), expected.log);
        EXPECT_EQ(result.deletedChannels, expected.deleted);
        ASSERT_TRUE(edittest::sameTables(ours, theirs));
        ASSERT_TRUE(edittest::mapsAgree(before, ours, result.change));
        // The grids hold what the stored lists hold (services whose name makes no row are no grid entries).
        for (int k = 0; k < core::kFavouriteListCount; ++k) {
            std::vector<int> rows;
            for (const favourites::FavouriteRow& row : grids.grid(k).rows()) {
                if (row.namesMainService()) {
                    rows.push_back(row.slot);
                }
            }
            std::vector<int> stored = edittest::storedList(ours, k);
            std::erase_if(stored, [&](int e) { return !favourites::FavouriteRow::forService(ours, e).isEntry(); });
            EXPECT_EQ(rows, stored) << "list " << k + 1;
        }
        duplicates += result.deletedDuplicates;
    }
    // Across the 150 seeds the random data must actually produce more than 300 duplicates, or the
    // comparison would prove little about grouping.
    EXPECT_GT(duplicates, 300);
}
