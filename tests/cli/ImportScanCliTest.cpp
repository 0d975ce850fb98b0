// orbedit-cli import-scan end to end, and clean --duplicates: the stdout lines, the files written, and the exit
// statuses of refusals (nothing written) and usage errors.
#include "cli/CliFixture.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/SampleDatabase.h"
#include "support/ScanTables.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orbedit;
using testsupport::CliRun;
namespace fs = std::filesystem;

namespace {

// Three satellites; satellite 0 "Astra" at 19.2 East with 11362 H.
core::ChannelDatabase withAstra(int satellites = 3) {
    // The three numbers after the satellite count come from the fixture builder; the tests below
    // rely on the result starting with 12 transponders and 40 channels.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, satellites, 12, 40, 8);
    // astra is a local copy of the record, so its edits reach the database only through
    // setSatellite; the transponder is edited through transponder(0) directly.
    core::SatelliteRecord astra = db.satellite(0);
    astra.setName("Astra");
    astra.setPosition(192);
    astra.setDirection(2);
    db.setSatellite(0, astra);
    db.transponder(0).setFrequency(11362000);
    db.transponder(0).setPolarization(0);
    return db;
}

// file() saves a database with the writer and returns its bare path, table() copies a scan fixture
// under a chosen name and returns that name quoted, and read() loads a written file back for the
// checks.
class ImportScanCli : public testsupport::CliTest {
protected:
    std::string file(const std::string& name, const core::ChannelDatabase& db) const {
        core::AtomicFile::write(path(name), core::ChannelFileWriter::build(db).bytes);
        return path(name);
    }
    std::string table(const std::string& fixture, const std::string& as) const {
        fs::copy_file(testsupport::scanFixture(fixture), path(as), fs::copy_options::overwrite_existing);
        return quoted(as);
    }
    static core::ChannelDatabase read(const std::string& file) {
        // The listener drops status lines and cancels any request to choose a receiver model, so a
        // file the reader cannot load without asking fails the check.
        struct Silent : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
        } silent;
        core::ChannelDatabase db;
        const auto bytes = core::AtomicFile::read(file);
        // EXPECT, not ASSERT: a failed load is reported with the file name and the test goes on
        // with whatever db holds.
        EXPECT_TRUE(bytes && core::ChannelFileReader(core::DatabaseRole::Main, silent).read(*bytes, db).ok) << file;
        db.normalise();
        return db;
    }
};

} // namespace

TEST_F(ImportScanCli, AddsToASatelliteOrANewOneAndSaysWhat) {
    const std::string src = file("src.zcn", withAstra());
    const std::string out = path("out.zcn");

    // The fixture keeps its own name and --satellite 0 adds its transponders to Astra; of the
    // table's entries, two are new and four match transponders the satellite already has.
    CliRun r = cli("import-scan " + src + " " + table("Near-19.2E", "Near-19.2E") + " -o " + out + " --satellite 0");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 transponders added, 4 already present, 0 blocks skipped\n");
    core::ChannelDatabase db = read(out);
    // The database starts with 12 transponders, so two additions give 14 and the later one sits in
    // slot 13.
    EXPECT_EQ(db.transponderCount(), 14);
    EXPECT_EQ(db.transponder(13).frequency(), 11364000u);
    EXPECT_EQ(db.transponder(13).satellite(), 0);

    // The Skipped-30.0W fixture is copied as Hispasat-30.0W because the new satellite takes its
    // name and position from the file name: "Hispasat", position 300 (tenths of a degree, as 19.2
    // East is 192) and direction 1 for West, where Astra's East is 2. The 11 skipped blocks do not
    // stop the import.
    r = cli("import-scan " + src + " " + table("Skipped-30.0W", "Hispasat-30.0W") + " -o " + out +
            " --new-satellite --model 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 transponders added, 0 already present, 11 blocks skipped\n");
    db = read(out);
    ASSERT_EQ(db.satelliteCount(), 4);
    EXPECT_EQ(db.satellite(3).name(), "Hispasat");
    EXPECT_EQ(db.satellite(3).position(), 300);
    EXPECT_EQ(db.satellite(3).direction(), 1);
    // Added transponders follow the 12 already there, so slot 12 is the first one and belongs to
    // the new satellite in slot 3.
    EXPECT_EQ(db.transponder(12).satellite(), 3);

    // Debian's own table for the satellite: what it holds is there already.
    std::vector<fs::path> debian;
    // The test stops here when no installed scan tables are found.
    ASSERT_TRUE(testsupport::debianScanTables(debian));
    r = cli("import-scan " + src + " " + (testsupport::kDebianScanTables / "Astra-19.2E").string() + " -o " + out +
            " --satellite 0");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 transponders added, 1 already present, 0 blocks skipped\n");
}

TEST_F(ImportScanCli, RefusalsExitOneAndWriteNothing) {
    core::ChannelDatabase full = withAstra();
    // The 195 copies of transponder 3 get their own index and distinct frequencies, from 10012000
    // for slot 12 to 10206000 for slot 206, which pushes a satellite near the 200-transponder
    // limit.
    for (int t = 12; t < 12 + 195; ++t) {
        full.transponder(t) = full.transponder(3);
        full.transponder(t).setIndex(static_cast<std::uint16_t>(t));
        full.transponder(t).setFrequency(static_cast<std::uint32_t>(10000000 + t * 1000));
    }
    full.setTransponderCount(12 + 195);
    struct Case {
        std::string args;
        const char* error;
    };
    const std::string src = file("src.zcn", withAstra());
    // The first two cases fill a limit: 207 transponders, then 80 satellites, which leaves no free
    // slot for --new-satellite. Each error is matched as a substring of stderr.
    const Case cases[] = {
        {file("full.zcn", full) + " " + table("Near-19.2E", "Near-19.2E") + " --satellite 0",
         "Import refused: the satellite would have 201 transponders, at most 200."},
        {file("eighty.zcn", withAstra(80)) + " " + table("Near-19.2E", "Near-19.2E") + " --new-satellite",
         "Adding impossible. Maximum number of possible satellite reached."},
        {src + " " + table("Near-19.2E", "Near-19.2E") + " --satellite 5", "has no satellite in slot 5"},
        {src + " " + table("Near-19.2E", "no-position") + " --new-satellite",
         "The name no-position gives no satellite position (such as Astra-19.2E)."},
        {src + " " + table("old-format.conf", "old-format.conf") + " --satellite 0",
         "old-format.conf is not a DVBv5 scan table"},
        {src + " " + quoted("missing-19.2E") + " --satellite 0", "Cannot read the table "},
        {quoted("missing.zcn") + " " + table("Near-19.2E", "Near-19.2E") + " --satellite 0", "Erreur[1]"},
    };
    // Every case writes to the same out.zcn, so the check that it does not exist holds after each
    // refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = cli("import-scan " + c.args + " -o " + path("out.zcn"));
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(fs::exists(path("out.zcn")));
    }
}

TEST_F(ImportScanCli, UsageErrorsExitTwo) {
    const std::string src = file("src.zcn", withAstra());
    const std::string near = table("Near-19.2E", "Near-19.2E");
    const std::string out = " -o " + path("out.zcn");
    // Each argument list breaks one rule: no -o, neither or both of --satellite and
    // --new-satellite, a repeated or non-numeric slot, no table, or an unknown model. Exit 2 is
    // expected and no output file.
    for (const std::string& args :
         {src + " " + near + " --satellite 0", // no -o
          src + " " + near + out,              // neither
          src + " " + near + out + " --satellite 0 --new-satellite",
          src + " " + near + out + " --satellite 0 --satellite 1", src + " " + near + out + " --satellite zero",
          src + out + " --satellite 0", // no TABLE
          src + " " + near + out + " --satellite 0 --model 4"}) {
        const CliRun r = cli("import-scan " + args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_FALSE(fs::exists(path("out.zcn"))) << args;
    }
}

TEST_F(ImportScanCli, CleanDuplicatesCountsThemOnASecondLine) {
    // Channels 40 and 41 are channel 2 again.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 8);
    // The copies take slots 40 and 41, right after the 40 channels the builder makes, and only
    // their index differs from channel 2.
    for (int s : {40, 41}) {
        core::ServiceRecord copy = db.service(2);
        copy.setIndex(static_cast<std::uint16_t>(s));
        db.putService(s, copy);
    }
    // The count is raised to 42 so that both copies are part of the saved file.
    db.setServiceCount(42);
    const std::string src = file("dups.zcn", db);
    CliRun r = cli("clean " + src + " -o " + path("out.zcn") + " --duplicates --log " + path("clean.log"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 channels and 0 transponders deleted\n2 of them duplicates\n");
    EXPECT_EQ(read(path("out.zcn")).serviceCount(), 40);
    const auto log = core::AtomicFile::read(path("clean.log"));
    ASSERT_TRUE(log.has_value());
    // The log names each deleted copy as a duplicate of slot 2.
    EXPECT_NE(std::string(log->begin(), log->end()).find(" - duplicate of slot 2 [Channel 2]\n"), std::string::npos);

    // The same source without --duplicates deletes nothing and prints a single line.
    r = cli("clean " + src + " -o " + path("out.zcn"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 channels and 0 transponders deleted\n") << "without the option, no second line";
}
