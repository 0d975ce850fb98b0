// orbedit-cli end to end: the real executable on real files.
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "core/EmptyModelFiles.h"
#include "cli/CliFixture.h"
#include "support/FileSurgery.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orbedit;
namespace fs = std::filesystem;
using testsupport::CliRun;

using Cli = testsupport::CliTest;

// Each model's file written by `empty` must match, byte for byte, the file EmptyModelFiles holds
// for that model; the loop counter is cast straight to ReceiverModel, so m runs over the values 1
// to 3 of that enum.
TEST_F(Cli, EmptyWritesTheModelFiles) {
    for (int m = 1; m <= 3; ++m) {
        const auto out = path("e" + std::to_string(m) + ".zcn");
        ASSERT_EQ(cli("empty --model " + std::to_string(m) + " -o " + out).status, 0);
        EXPECT_EQ(core::AtomicFile::read(out), core::EmptyModelFiles::file(static_cast<core::ReceiverModel>(m)));
    }
}

// Two saves in a row must give identical bytes, and info --json must print the same text for the
// source and for its saved copy, so a save changes nothing that info reports.
TEST_F(Cli, SaveThenInfoShowsTheSameDatabaseAndSavingAgainIsIdentical) {
    const auto src = path("src.zcn");
    // The source is built in-process with ChannelFileWriter rather than by the tool, so the first
    // save reads a file the tool did not write.
    core::AtomicFile::write(
        src,
        core::ChannelFileWriter::build(testsupport::makeDatabase(core::ReceiverModel::Model3, 4, 25, 90, 12)).bytes);
    ASSERT_EQ(cli("save " + src + " -o " + path("a.zcn")).status, 0);
    ASSERT_EQ(cli("save " + path("a.zcn") + " -o " + path("b.zcn")).status, 0);
    EXPECT_EQ(core::AtomicFile::read(path("a.zcn")), core::AtomicFile::read(path("b.zcn")));
    const CliRun before = cli("info --json " + src);
    const CliRun after = cli("info --json " + path("a.zcn"));
    ASSERT_EQ(before.status, 0);
    EXPECT_EQ(before.out, after.out);
    // Plain substring checks on the JSON: the model number, and a channel name that the generated
    // sample database is expected to hold.
    EXPECT_NE(before.out.find("\"model\":3"), std::string::npos);
    EXPECT_NE(before.out.find("\"name\":\"Channel 7 HD\""), std::string::npos);
}

TEST_F(Cli, RefusedFileExitsOneWithTheMessageAndStatus) {
    auto bytes =
        core::ChannelFileWriter::build(testsupport::makeDatabase(core::ReceiverModel::Model1, 2, 5, 9, 1)).bytes;
    const auto l = testsupport::FileLayout::of(bytes, core::ReceiverModel::Model1);
    // One bit is flipped at byte 20 of the transponder block and the file is resealed; the two
    // messages expected below name the transponder data and its CRC as the reason for the refusal.
    bytes[l.tpBlock + 20] ^= 0x40;
    testsupport::resealFile(bytes);
    core::AtomicFile::write(path("bad.zcn"), bytes);
    const CliRun r = cli("info " + path("bad.zcn"));
    // Exit status 1 marks a refused file, as opposed to the 2 of a usage error.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Erreur[6] : Mauvaises données transponder.Fichier corrompu!"), std::string::npos);
    EXPECT_NE(r.err.find("Wrong TP DataBase CRC"), std::string::npos);
}

TEST_F(Cli, ModelOptionAnswersTheModelDialog) {
    auto bytes =
        core::ChannelFileWriter::build(testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 5, 9, 1)).bytes;
    // A one-bit change at a fixed offset, then a reseal; after it, info alone must be refused,
    // while the same file with --model 2 must load and report model 2.
    bytes[64 + 10] ^= 1;
    testsupport::resealFile(bytes);
    core::AtomicFile::write(path("nomodel.zcn"), bytes);
    EXPECT_EQ(cli("info " + path("nomodel.zcn")).status, 1);
    const CliRun r = cli("info --json --model 2 " + path("nomodel.zcn"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"model\":2"), std::string::npos);
}

TEST_F(Cli, UsageErrorsExitTwo) {
    // Each literal is copied into a std::string; the cases are no arguments, an unknown command,
    // info without a file, a model number of 4, and save without -o.
    for (const std::string args : {"", "frobnicate", "info", "empty --model 4 -o x.zcn", "save a.zcn"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(cli(args).status, 2);
    }
    // --help alone exits 0, unlike the empty command line above.
    EXPECT_EQ(cli("--help").status, 0);
}

// Each subcommand takes only its own options: another command's option is a usage error found before anything is
// read or written, never an option silently ignored.
TEST_F(Cli, OptionsOfAnotherCommandAreUsageErrorsAndWriteNothing) {
    // A real input exists, so any refusal below can only come from option parsing and not from a
    // missing file.
    core::AtomicFile::write(path("in.zcn"), core::EmptyModelFiles::file(core::ReceiverModel::Model1));
    const std::string in = quoted("in.zcn");
    const std::string out = quoted("out.zcn");
    // Each row pairs a command line with the option the error must name; the send row passes -o
    // yet expects "--output", so the message uses the long form of the option.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"save " + in + " -o " + out + " --clean --log " + quoted("x.log"), "--clean"},
        {"info " + in + " --port /dev/null", "--port"},
        {"compare " + in + " " + in + " --log " + quoted("x.log"), "--log"},
        {"clean " + in + " -o " + out + " --satellite 1", "--satellite"},
        {"convert " + in + " --to-model 2 -o " + out + " --no-tv", "--no-tv"},
        {"empty --model 1 -o " + out + " --json", "--json"},
        {"merge " + in + " " + in + " -o " + out + " --satellite 0 --data", "--data"},
        {"u2c " + quoted("x.u2c") + " --model 1 -o " + out + " --to-model 2", "--to-model"},
        {"receive --port /dev/null --type logo --model 1", "--model"},
        {"send --port /dev/null --database " + in + " -o " + out, "--output"},
        {"edit " + in + " --actions " + quoted("a.json") + " -o " + out + " --empty-transponders",
         "--empty-transponders"},
        {"apply-favourites " + in + " " + in + " -o " + out + " --update-model 1", "--update-model"},
        {"export " + in + " -o " + out + " --report", "--report"},
    };
    for (const auto& [args, option] : table) {
        SCOPED_TRACE(args);
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("takes no option " + option), std::string::npos) << r.err;
        // Checked on every row, so an output left behind by any earlier row also fails all the
        // rows after it.
        EXPECT_FALSE(fs::exists(path("out.zcn")));
        EXPECT_FALSE(fs::exists(path("x.log")));
    }
    // -v and -h go with every command.
    EXPECT_EQ(cli("info -v " + in).status, 0);
    // -h succeeds even with no other arguments for the command.
    EXPECT_EQ(cli("empty -h").status, 0);
}
