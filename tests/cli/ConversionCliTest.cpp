// orbedit-cli clean, convert and u2c end to end: the options as the panels' boxes, OUT and LOG as the editor
// writes them, the exit statuses, and nothing left in the current folder.
#include "cli/CliFixture.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/EmptyModelFiles.h"
#include "support/SampleDatabase.h"
#include "support/U2cPackageWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>

using namespace orbedit;
using core::ReceiverModel;
using testsupport::CliRun;
namespace fs = std::filesystem;

namespace {

// TV channels 3 and 7 and radio channel 9 without PIDs, data channel 11 too, channel 13 without a name, channel 0
// locked; transponder 11 carries nothing.
core::ChannelDatabase cleanable() {
    // The tests below read this sample as 3 satellites, 12 transponders and 40 channels.
    core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 8);
    for (int s : {3, 7, 9, 11}) {
        // Both PIDs are zeroed on every channel the comment above names as empty.
        db.service(s).setVideoPid(0);
        db.service(s).setAudioPid(0);
    }
    db.service(11).setServiceType(3);
    // A name made only of spaces, not an empty string, must still count as nameless.
    db.service(13).setServiceName("  ");
    for (int s : {11, 23, 35}) {
        // These three channels move to transponder 10; the clean cases expect exactly one
        // transponder deleted once empty transponders are removed.
        db.service(s).setTransponderIndex(10);
    }
    return db;
}

class ConversionCli : public testsupport::CliTest {
protected:
    std::string file(const std::string& name, const core::ChannelDatabase& db) {
        core::AtomicFile::write(path(name), core::ChannelFileWriter::build(db).bytes);
        // Returns the full path, so callers can pass it straight to cli.
        return path(name);
    }
    // Loads the file as a main database, with a listener that cancels any model question, so a
    // file that needs one fails the EXPECT instead of waiting; the result is then normalised.
    static core::ChannelDatabase read(const std::string& file) {
        struct Silent : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
        } silent;
        core::ChannelDatabase db;
        const auto bytes = core::AtomicFile::read(file);
        // bytes is checked before it is dereferenced; on failure the EXPECT records it and the
        // database is returned as far as it was read.
        EXPECT_TRUE(bytes && core::ChannelFileReader(core::DatabaseRole::Main, silent).read(*bytes, db).ok) << file;
        db.normalise();
        return db;
    }
    // transponderCount includes records marked kDeleted, so live ones are counted apart.
    static int liveTransponders(const core::ChannelDatabase& db) {
        int n = 0;
        for (int t = 0; t < db.transponderCount(); ++t) {
            n += db.transponder(t).satellite() != core::TransponderRecord::kDeleted ? 1 : 0;
        }
        return n;
    }
};

struct CleanCase {
    const char* options;
    const char* summary;
    // The number of channels expected to remain out of the 40.
    int services;
};

} // namespace

TEST_F(ConversionCli, CleanSetsThePanelsBoxesFromItsOptions) {
    const std::string src = file("src.zcn", cleanable());
    // In each row the deleted count and the remaining count add up to 40; for example, 4 deleted
    // leaves 36.
    const CleanCase cases[] = {
        {"", "4 channels and 0 transponders deleted\n", 36},
        {"--keep-empty-tv", "2 channels and 0 transponders deleted\n", 38},
        {"--keep-empty-tv --keep-empty-radio", "1 channels and 0 transponders deleted\n", 39},
        {"--empty-transponders --data --locked", "6 channels and 1 transponders deleted\n", 34},
    };
    for (const CleanCase& c : cases) {
        // The source never changes, so every case overwrites the same out.zcn and clean.log.
        const CliRun r =
            cli("clean " + src + " -o " + path("out.zcn") + " --log " + path("clean.log") + " " + c.options);
        ASSERT_EQ(r.status, 0) << c.options << r.err;
        EXPECT_EQ(r.out, c.summary) << c.options;
        const core::ChannelDatabase out = read(path("out.zcn"));
        EXPECT_EQ(out.serviceCount(), c.services) << c.options;
        const auto log = core::AtomicFile::read(path("clean.log"));
        ASSERT_TRUE(log.has_value());
        // The scan header for satellite 0 shows that LOG was written for this case.
        EXPECT_NE(std::string(log->begin(), log->end()).find("*** Scanning satellite : Sat 0 - 0.5  E\n"),
                  std::string::npos);
    }
    // out.zcn now holds the last case, the only one with --empty-transponders: 12 transponders
    // minus the one deleted leaves 11.
    EXPECT_EQ(liveTransponders(read(path("out.zcn"))), 11);
}

TEST_F(ConversionCli, CleanRefusesAndUsageErrors) {
    // Without -o the command is a usage error.
    EXPECT_EQ(cli("clean " + file("src.zcn", cleanable())).status, 2) << "no -o";
    // 200 bytes of the value 7 are not a channel file, so the clean is refused with 1 and writes
    // no output.
    core::AtomicFile::write(path("bad.zcn"), std::vector<std::uint8_t>(200, 7));
    const CliRun r = cli("clean " + path("bad.zcn") + " -o " + path("out.zcn"));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(path("out.zcn")));
}

TEST_F(ConversionCli, ConvertWritesTheConvertedDatabaseAndNothingElse) {
    const std::string src = file("abc.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 6));
    const CliRun r = cli("convert " + src + " --to-model 3 -o " + path("out.zcn"));
    ASSERT_EQ(r.status, 0) << r.err;
    const core::ChannelDatabase out = read(path("out.zcn"));
    EXPECT_EQ(out.model(), ReceiverModel::Model3);
    EXPECT_EQ(out.serviceCount(), 40);
    EXPECT_EQ(out.satelliteCount(), 3);
    EXPECT_EQ(out.favourites(0).count(), 6u);
    // The working folder must gain no Datas folder from the conversion.
    EXPECT_FALSE(fs::exists(m_dir / "Datas")) << "the convert_ file went to a folder of the command's own";

    // Converting to the model the file already has is a usage error, and no output is written.
    EXPECT_EQ(cli("convert " + src + " --to-model 1 -o " + path("same.zcn")).status, 2) << "already model 1";
    EXPECT_FALSE(fs::exists(path("same.zcn")));
    EXPECT_EQ(cli("convert " + src + " --to-model 4 -o " + path("x.zcn")).status, 2);
    EXPECT_EQ(cli("convert " + src + " -o " + path("x.zcn")).status, 2);
    // A missing input is a refusal, status 1, not a usage error.
    EXPECT_EQ(cli("convert " + path("missing.zcn") + " --to-model 2 -o " + path("x.zcn")).status, 1);
}

TEST_F(ConversionCli, U2cWritesTheNewFileOrTheCleanedDatabase) {
    core::ChannelDatabase db = cleanable();
    core::AtomicFile::write(path("pkg.u2c"), testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(db)));

    ASSERT_EQ(cli("u2c " + path("pkg.u2c") + " --model 2 -o " + path("new.zcn")).status, 0);
    const core::ChannelDatabase converted = read(path("new.zcn"));
    EXPECT_EQ(converted.model(), ReceiverModel::Model2);
    // Straight from the package, no channel has been removed yet.
    EXPECT_EQ(converted.serviceCount(), 40) << "as converted, before the clean-up";
    EXPECT_EQ(converted.transponderCount(), 12);
    EXPECT_FALSE(fs::exists(m_dir / "Datas"));

    ASSERT_EQ(cli("u2c " + path("pkg.u2c") + " --model 2 --no-empty-transponders -o " + path("less.zcn")).status, 0);
    // --no-empty-transponders drops the single empty transponder: 11 of 12 remain.
    EXPECT_EQ(read(path("less.zcn")).transponderCount(), 11);

    const CliRun cleaned =
        cli("u2c " + path("pkg.u2c") + " --model 1 --clean --log " + path("u2c.log") + " -o " + path("clean.zcn"));
    ASSERT_EQ(cleaned.status, 0) << cleaned.err;
    const core::ChannelDatabase clean = read(path("clean.zcn"));
    EXPECT_EQ(clean.model(), ReceiverModel::Model1);
    // 40 channels minus the 5 the clean-up removes gives 35.
    EXPECT_EQ(clean.serviceCount(), 35) << "4 empty or nameless channels and the data channel";
    EXPECT_EQ(liveTransponders(clean), 11);
    const auto log = core::AtomicFile::read(path("u2c.log"));
    ASSERT_TRUE(log.has_value());
    // Only a clean run writes this line; it is matched with its leading indent.
    EXPECT_NE(std::string(log->begin(), log->end()).find("    Deleting empty transponder "), std::string::npos);
}

TEST_F(ConversionCli, U2cRefusals) {
    const CliRun missing = cli("u2c " + path("missing.u2c") + " --model 1 -o " + path("out.zcn"));
    EXPECT_EQ(missing.status, 1);
    // The message names the exact path that was given.
    EXPECT_NE(missing.err.find("File " + path("missing.u2c") + " not found or corrupt"), std::string::npos);
    auto damaged = testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(cleanable()));
    // One bit flipped in the middle of the package; it must be refused and leave no output.
    damaged[damaged.size() / 2] ^= 1;
    core::AtomicFile::write(path("damaged.u2c"), damaged);
    EXPECT_EQ(cli("u2c " + path("damaged.u2c") + " --model 1 -o " + path("out.zcn")).status, 1);
    EXPECT_FALSE(fs::exists(path("out.zcn")));
    // The package is damaged, yet the missing --model comes first: usage is checked before
    // anything is read.
    EXPECT_EQ(cli("u2c " + path("damaged.u2c") + " -o " + path("out.zcn")).status, 2) << "no --model";
    // --log without --clean is a usage error.
    EXPECT_EQ(cli("u2c " + path("damaged.u2c") + " --model 1 --log x -o " + path("out.zcn")).status, 2);
}

// The template's favourite lists as saving a database loaded from the empty file writes them: one placeholder entry
// (count 1, 0xFFFF) each, with their titles.
TEST_F(ConversionCli, U2cOutputsKeepTheTemplatesPlaceholderFavourites) {
    core::AtomicFile::write(path("pkg.u2c"), testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(cleanable())));
    // Unlike read, this leaves the database un-normalised, so the favourite lists are compared as
    // they are stored.
    const auto raw = [](const std::vector<std::uint8_t>& bytes) {
        struct Silent : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
        } silent;
        core::ChannelDatabase db;
        EXPECT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, silent).read(bytes, db).ok);
        return db;
    };
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        ASSERT_EQ(cli("u2c " + quoted("pkg.u2c") + " --model " + std::to_string(m) + " -o " + quoted("out.zcn")).status,
                  0);
        core::ChannelDatabase out = raw(*core::AtomicFile::read(path("out.zcn")));
        core::ChannelDatabase empty = raw(core::EmptyModelFiles::file(static_cast<ReceiverModel>(m)));
        for (int k = 0; k < core::kFavouriteListCount; ++k) {
            // Each template list holds exactly one entry, and the u2c output must keep that count.
            EXPECT_EQ(empty.favourites(k).count(), 1);
            EXPECT_EQ(out.favourites(k).count(), 1);
            // That single entry is the kNoEntry placeholder, not a real channel.
            EXPECT_EQ(out.favourites(k).entry(0), core::FavouriteList::kNoEntry);
            EXPECT_EQ(out.favourites(k).title(), empty.favourites(k).title());
        }
    }
}

// A package of a few tens of kilobytes can unpack to three members of 16 MiB of nothing but separators, line
// breaks or quoted text. The tables it makes stay small or the package is refused as damaged; the tool stays well
// under 256 MB either way.
TEST_F(ConversionCli, CraftedPackagesStayWithinAFewTensOfMegabytes) {
    // 16 << 20 bytes is 16 MiB per member.
    constexpr std::size_t kMember = 16u << 20;
    const auto repeated = [](const std::string& unit, std::size_t size) {
        std::string s;
        s.reserve(size);
        // Only whole units are appended, so the string never exceeds size; the quoted unit is 1003
        // bytes, so that member ends a little under 16 MiB.
        while (s.size() + unit.size() <= size) {
            s += unit;
        }
        return s;
    };
    const std::string quotedLines = repeated("\"" + std::string(1000, 'x') + "\"\n", kMember);
    // Each case also carries the exit status the tool must give; any case that ends in a failure
    // must say "not found or corrupt".
    const struct {
        const char* what;
        std::string member;
        int status;
    } cases[] = {
        {"empty cells", std::string(kMember, ','), 0},
        {"empty lines", std::string(kMember, '\n'), 1},
        {"one-character cells", repeated("a,", kMember), 1},
        {"short lines", repeated("a\n", kMember), 1},
        {"quoted text", quotedLines, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<testsupport::U2cMember> members;
        // The same crafted content is used for all three member names.
        for (const char* name : {"e_SatList.csv", "e_TpList.csv", "e_TR.csv"}) {
            members.push_back({name, "", c.member});
        }
        core::AtomicFile::write(path("big.u2c"), testsupport::writeU2cPackage(members));
        const CliRun r = cli("u2c " + quoted("big.u2c") + " --model 1 -o " + quoted("out.zcn"));
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status != 0) {
            EXPECT_NE(r.err.find("not found or corrupt"), std::string::npos) << r.err;
        }
    }
    // The largest resident size any child of this test reached, the tool included. Under AddressSanitizer every
    // block carries red zones and shadow, which roughly doubles the figure; the plain build keeps the real bound.
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kBoundMb = 640;
#elif defined(__has_feature)
    // __has_feature is only used here after checking that it is defined.
    constexpr long kBoundMb = __has_feature(address_sanitizer) ? 640 : 256;
#else
    constexpr long kBoundMb = 256;
#endif
    struct rusage usage {};
    // RUSAGE_CHILDREN covers children that have already been waited for, which includes every
    // popen'd shell and tool run above.
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    // ru_maxrss is the peak of the largest child, not a sum, and is given in kilobytes, hence the
    // bound times 1024.
    EXPECT_LT(usage.ru_maxrss, kBoundMb * 1024) << "kB";
}
