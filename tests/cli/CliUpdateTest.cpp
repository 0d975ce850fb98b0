// orbedit-cli compare and merge end to end: the JSON the issue fixes, the merge written like a save, and the
// refusals.
#include "cli/CliFixture.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "support/FileSurgery.h"
#include "support/SampleDatabase.h"
#include "support/UpdateDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace orbedit;
namespace fs = std::filesystem;
using testsupport::CliRun;

namespace {

// Every test starts with a main file and an update made from it, both in the test's own folder.
class CliUpdate : public testsupport::CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // Normalised first, as the open command leaves it, so that the update is made from what is compared.
        core::ChannelDatabase main = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 30, 20, 2);
        main.normalise();
        write("main.zcn", main);
        // The tests below expect this update to hold four satellites, the last of them new to
        // main.
        write("update.zcn", testsupport::makeUpdateDatabase(main));
    }
    void write(const std::string& name, const core::ChannelDatabase& db) {
        // A fatal ASSERT inside a void helper returns only from the helper; the calling test keeps
        // running after a failed write.
        ASSERT_EQ(core::AtomicFile::write(path(name), core::ChannelFileWriter::build(db).bytes),
                  core::AtomicFile::Status::Ok);
    }
    // The options go before the two file names; an empty string gives the plain text output
    // instead of JSON.
    CliRun compare(const std::string& main, const std::string& options = "--json") {
        return cli("compare " + options + " " + quoted(main) + " " + quoted("update.zcn"));
    }
    // The satellite objects of a compare --json output, in order.
    static std::vector<std::string> satellites(const std::string& json) {
        // One satellite object with its keys in a fixed order and no spaces; the transponder list
        // is matched with [^\]]*, so it must contain no ']'. Output in any other layout simply
        // fails to match, and the count checks then fail.
        static const std::regex satellite(R"(\{"slot":\d+,"name":"[^"]*","position":"[^"]*","new":(true|false),)"
                                          R"("mainSlot":(\d+|null),"transponders":\[[^\]]*\],"tv":\[[\d,]*\],)"
                                          R"("radio":\[[\d,]*\]\})");
        std::vector<std::string> out;
        // Collects the non-overlapping matches in the order they appear in the output.
        for (auto it = std::sregex_iterator(json.begin(), json.end(), satellite); it != std::sregex_iterator(); ++it) {
            out.push_back(it->str());
        }
        return out;
    }
};

} // namespace

TEST_F(CliUpdate, CompareJsonListsSatellitesInSlotOrderWithTheirStates) {
    const CliRun r = compare("main.zcn");
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 returning 0 means the output begins with this prefix.
    ASSERT_EQ(r.out.rfind("{\"satellites\":[", 0), 0u);
    const std::vector<std::string> sats = satellites(r.out);
    // Three main satellites plus the one new to main.
    ASSERT_EQ(sats.size(), 4u) << r.out;
    for (int s = 0; s < 4; ++s) {
        // Slots come out as 0, 1, 2, 3, in that order.
        EXPECT_EQ(sats[s].rfind("{\"slot\":" + std::to_string(s) + ",", 0), 0u) << sats[s];
    }
    EXPECT_NE(sats[0].find("\"name\":\"Sat 0\",\"position\":\"0.5  E\",\"new\":false,\"mainSlot\":0"),
              std::string::npos);
    // The new satellite has no counterpart in main, so mainSlot is null rather than a number.
    EXPECT_NE(sats[3].find("\"name\":\"New Sat\",\"position\":\"130.0  E\",\"new\":true,\"mainSlot\":null"),
              std::string::npos);
    // Every transponder object has its four keys in order; the first main satellite shows all three states.
    static const std::regex transponder(
        R"re(\{"slot":\d+,"key":"\d+ [HV] \d+","fec":"(None|1/2|2/3|3/4|5/6|7/8|Auto)","state":"(new|empty|plain)"\})re");
    // Counts the non-overlapping matches of re in s.
    const auto count = [](const std::string& s, const std::regex& re) {
        return std::distance(std::sregex_iterator(s.begin(), s.end(), re), std::sregex_iterator());
    };
    // All three transponders of the new satellite have the full form, and all three are marked
    // new.
    EXPECT_EQ(count(sats[3], transponder), 3);
    EXPECT_EQ(count(sats[3], std::regex("\"state\":\"new\"")), 3);
    for (const char* state : {"new", "empty", "plain"}) {
        EXPECT_GT(count(sats[0], std::regex(std::string("\"state\":\"") + state + "\"")), 0) << state;
    }
    // Unlike after a merge, the new satellite still lists channels still to be merged.
    EXPECT_EQ(sats[3].find("\"tv\":[]"), std::string::npos) << "a new satellite lists its channels";

    // Without --json, the same compare prints a text summary and one line per satellite.
    const CliRun text = compare("main.zcn", "");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("4 update satellites, 1 new"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Satellite 3 \"New Sat\" 130.0  E: new"), std::string::npos) << text.out;
}

// Merges satellites 3 and 1, given in that order; comparing the merged file against the same
// update must then find nothing new or empty left for those two.
TEST_F(CliUpdate, MergedFileHasNothingLeftToMergeFromThoseSatellites) {
    const CliRun r = cli("merge " + quoted("main.zcn") + " " + quoted("update.zcn") + " -o " + quoted("out.zcn") +
                         " --satellite 3 --satellite 1");
    ASSERT_EQ(r.status, 0) << r.err;
    // The new satellite is placed at main slot 3 and reported as added, together with its
    // transponder count.
    EXPECT_NE(r.out.find("Satellite 3 \"New Sat\" -> main satellite 3 (added): 3 transponders added"),
              std::string::npos)
        << r.out;
    // compare always pairs its argument with update.zcn, so this diffs the merged output against
    // the update it came from.
    const std::vector<std::string> sats = satellites(compare("out.zcn").out);
    ASSERT_EQ(sats.size(), 4u);
    EXPECT_NE(sats[3].find("\"new\":false,\"mainSlot\":3"), std::string::npos) << sats[3];
    for (int s : {1, 3}) {
        EXPECT_EQ(sats[s].find("\"state\":\"new\""), std::string::npos) << sats[s];
        EXPECT_EQ(sats[s].find("\"state\":\"empty\""), std::string::npos) << sats[s];
    }
    // With the channels merged too, no TV or radio channel remains to merge for satellite 3.
    EXPECT_NE(sats[3].find("\"tv\":[],\"radio\":[]"), std::string::npos) << sats[3];
    // Satellite 0 was not named on the command line, so it keeps its new transponders: the merge
    // touches only the slots given.
    EXPECT_NE(sats[0].find("\"state\":\"new\""), std::string::npos) << "satellite 0 was not merged";
    // The update's TV channels now appear in the merged file.
    EXPECT_NE(cli("info --json " + quoted("out.zcn")).out.find("\"name\":\"New TV "), std::string::npos);

    // Without channels: the satellite and its transponders only.
    ASSERT_EQ(cli("merge " + quoted("main.zcn") + " " + quoted("update.zcn") + " -o " + quoted("bare.zcn") +
                  " --satellite 3 --no-tv --no-radio")
                  .status,
              0);
    // With --no-tv and --no-radio, satellite 3 is no longer new, but its TV list stays non-empty
    // because its channels were never merged.
    const std::vector<std::string> bare = satellites(compare("bare.zcn").out);
    ASSERT_EQ(bare.size(), 4u);
    EXPECT_NE(bare[3].find("\"new\":false"), std::string::npos);
    EXPECT_EQ(bare[3].find("\"tv\":[]"), std::string::npos) << "its channels are still to merge";
}

TEST_F(CliUpdate, EightySatellitesRefuseTheMergeAndWriteNothing) {
    // Main already holds 80 satellites; the update is built from a 79-satellite database, so the
    // merge asked for below would add a satellite beyond the maximum of 80 that the message gives.
    write("full.zcn", testsupport::makeDatabase(core::ReceiverModel::Model1, 80, 90, 40, 2));
    write("update.zcn",
          testsupport::makeUpdateDatabase(testsupport::makeDatabase(core::ReceiverModel::Model1, 79, 90, 40, 2)));
    const CliRun r = cli("merge " + quoted("full.zcn") + " " + quoted("update.zcn") + " -o " + quoted("out.zcn") +
                         " --satellite 79");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("La MAJ est impossible. Le maximum de Satellites est 80"), std::string::npos) << r.err;
    // A refused merge leaves no output file behind.
    EXPECT_FALSE(fs::exists(path("out.zcn")));
}

TEST_F(CliUpdate, RefusalsExitOneAndUsageErrorsTwo) {
    const std::string files = quoted("main.zcn") + " " + quoted("update.zcn");
    // The usage errors: compare with one file, merge without -o, merge without --satellite, a
    // satellite number that is not a number, and --update-model 4.
    for (const std::string& args :
         {"compare " + quoted("main.zcn"), "merge " + files + " --satellite 1", "merge " + files + " -o x.zcn",
          "merge " + files + " -o x.zcn --satellite one", "compare " + files + " --update-model 4"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(cli(args).status, 2);
    }
    // A slot without a satellite is refused before anything is merged.
    EXPECT_EQ(cli("merge " + files + " -o " + quoted("x.zcn") + " --satellite 1 --satellite 42").status, 1);
    EXPECT_FALSE(fs::exists(path("x.zcn")));

    // An update file whose config CRC fits no model: a picked model 1 or 2 fails, model 3 asks again; the
    // option answers once, so the command ends.
    auto bytes = *core::AtomicFile::read(path("update.zcn"));
    // The same one-bit change and reseal as in the model-option test of the CLI tests, made here
    // to the update file.
    bytes[64 + 10] ^= 0x01;
    testsupport::resealFile(bytes);
    core::AtomicFile::write(path("update.zcn"), bytes);
    // No option, model 1 and model 3 must all end in status 1 with the same message, prefixed with
    // UPDATE and the update's path.
    for (const char* model : {"", "--update-model 1", "--update-model 3"}) {
        SCOPED_TRACE(model);
        const CliRun r = compare("main.zcn", model);
        EXPECT_EQ(r.status, 1);
        // Two files are in play: the message says which one it is about.
        EXPECT_NE(r.err.find("UPDATE " + path("update.zcn") +
                             ": Erreur[5] : Mauvaises données Config, Fichier M.A.J corrompu!"),
                  std::string::npos)
            << r.err;
    }
    // One hundred zero bytes as the main file; its error must start with MAIN and that path.
    ASSERT_TRUE(core::AtomicFile::write(path("bad-main.zcn"), std::vector<std::uint8_t>(100, 0)) ==
                core::AtomicFile::Status::Ok);
    const CliRun r = compare("bad-main.zcn");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("MAIN " + path("bad-main.zcn") + ": Erreur[", 0), 0u) << r.err;
}

// What each merge added is printed once OUT holds it; an OUT that cannot be written prints none of it.
TEST_F(CliUpdate, MergeLinesComeOnlyOnceOutIsWritten) {
    const std::string files = quoted("main.zcn") + " " + quoted("update.zcn");
    // A directory named like the output makes -o impossible to write.
    fs::create_directory(m_dir / "folder.zcn");
    const CliRun refused = cli("merge " + files + " -o " + quoted("folder.zcn") + " --satellite 3");
    EXPECT_EQ(refused.status, 1);
    // The refused run prints no merge lines at all; stdout stays empty.
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("was not written"), std::string::npos) << refused.err;
    const CliRun merged = cli("merge " + files + " -o " + quoted("out.zcn") + " --satellite 3");
    ASSERT_EQ(merged.status, 0) << merged.err;
    // A run that succeeds begins its stdout with the merge line for satellite 3.
    EXPECT_EQ(merged.out.rfind("Satellite 3 ", 0), 0u) << merged.out;
}
