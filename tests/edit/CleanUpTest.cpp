// The clean-up: decision rules, the exact log, what stays, the favourites, all or nothing, and the one-pass run
// against the step-by-step scan through the views' own lists.
#include "edit/CleanUp.h"
#include "EditFixtures.h"
#include "ReferenceEditing.h"
#include "favourites/FavouriteWorkingLists.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace orbedit;
using edit::CleanOptions;
using edit::CleanResult;
using edit::CleanUp;

namespace {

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

CleanOptions with(bool CleanOptions::*box, bool on) {
    CleanOptions o;
    o.*box = on;
    return o;
}

// Satellite 0 "Astra 1" at 19.2 E with three transponders; satellite 1 "Hotbird" without any.
class CleanUpFixture : public ::testing::Test {
protected:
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
        db.setServiceCount(4);
        db.countSatellites();
    }
    void addSatellite(int slot, const std::string& name, int position, int direction) {
        core::SatelliteRecord s = core::SatelliteRecord::freeSlot();
        s.setName(name);
        s.setPosition(static_cast<std::uint16_t>(position));
        s.setDirection(direction);
        s.setIndex(static_cast<std::uint8_t>(slot));
        s.setInUse(true);
        db.setSatellite(slot, s);
    }
    void addTransponder(int slot, int mhz, int pol, int rate, int fec) {
        core::TransponderRecord& t = db.transponder(slot);
        t.setSatellite(0);
        t.setIndex(static_cast<std::uint16_t>(slot));
        t.setFrequency(static_cast<std::uint32_t>(mhz * 1000));
        t.setSymbolRate(static_cast<std::uint16_t>(rate));
        t.setTuning(static_cast<std::uint8_t>(0x30 | pol << 3 | fec));
        db.setTransponderCount(static_cast<std::uint16_t>(slot + 1));
    }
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
    none.cbCleanTV = none.cbCleanRad = false;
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

    CleanOptions all{true, true, false, false, true, true};
    const CleanOptions after = all.afterRun();
    EXPECT_EQ(after, (CleanOptions{false, false, false, false, true, false}));
    // The conversion's clean-up adds empty transponders and data channels to what the panel holds.
    EXPECT_EQ(CleanOptions{}.forConversion(), (CleanOptions{false, true, true, true, true, false}));
}

TEST_F(CleanUpFixture, LogsEveryStepInListOrder) {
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
    EXPECT_EQ(result.change.services.newSlotOf(), (std::vector<int>{0, -1, -1, -1}));
    EXPECT_TRUE(result.change.transponders.empty());
}

TEST_F(CleanUpFixture, EmptyTransponderIsKeptAndUnloggedWithoutItsOption) {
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
    for (int s : {5, 1, 4, 2, 0}) {
        list.append(static_cast<std::uint16_t>(s));
    }
    favourites::FavouriteWorkingLists lists;
    lists.fill(db);

    const CleanResult result = CleanUp::run(db, CleanOptions{});
    ASSERT_TRUE(result.ok);
    result.applyTo(lists);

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
    log.add("*** Scanning satellite : T\xc3\xbcrksat - 42.0  E");
    log.add("**  Scanning Transponders ...");
    ASSERT_EQ(CleanUp::writeLog(dir / CleanUp::kLogFileName, log), core::AtomicFile::Status::Ok);
    std::ifstream in(dir / "CleanDataBase.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "*** Scanning satellite : T\xc3\xbcrksat - 42.0  E\n**  Scanning Transponders ...\n");
    EXPECT_EQ(log.line(1), "**  Scanning Transponders ...");

    EXPECT_NE(CleanUp::writeLog(dir / "missing" / CleanUp::kLogFileName, log), core::AtomicFile::Status::Ok);
}

TEST(CleanUpScan, SameTablesAndLogAsTheStepByStepScan) {
    const CleanOptions tp = with(&CleanOptions::cbCleanTP, true);
    const CleanOptions everything{true, true, true, true, true, true};
    const std::vector<CleanOptions> optionSets = {
        CleanOptions{}, tp, everything, with(&CleanOptions::cbCleanLock, true), with(&CleanOptions::cbCleanData, true)};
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
