// orbedit-cli edit end to end: scripts of editing actions run as a user would run them, their refusals and their
// usage errors.
#include "cli/CliFixture.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace orbedit;
namespace fs = std::filesystem;
using testsupport::CliRun;

namespace {

// Runs orbedit-cli edit on in.zcn, a sample database written in SetUp, and reads the result back
// for checks; every run writes out.zcn.
class CliEdit : public testsupport::CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // 3 satellites, transponder t on satellite t % 3, service s on transponder s % 12; favourites list 2 holds
        // services (13 i + 101) % 40.
        write("in.zcn", testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 4));
    }
    // Builds the file bytes with ChannelFileWriter and writes them through AtomicFile, asserting
    // that the write returned Ok.
    void write(const std::string& name, const core::ChannelDatabase& db) {
        ASSERT_EQ(core::AtomicFile::write(path(name), core::ChannelFileWriter::build(db).bytes),
                  core::AtomicFile::Status::Ok);
    }
    // The actions are written to actions.json on each call, replacing the previous script, and the
    // command always writes out.zcn, so callers read back from that name.
    CliRun edit(const std::string& actions, const std::string& in = "in.zcn") {
        std::ofstream(path("actions.json")) << actions;
        return cli("edit " + quoted(in) + " --actions " + quoted("actions.json") + " -o " + quoted("out.zcn"));
    }
    // Returns nullptr when the file cannot be read or does not parse as a main database, otherwise
    // the normalised database; the listener prints nothing and gives a fixed answer if the reader
    // asks for a model.
    std::unique_ptr<core::ChannelDatabase> read(const std::string& name) {
        struct Silent : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return 7; }
        } silent;
        auto db = std::make_unique<core::ChannelDatabase>();
        const auto bytes = core::AtomicFile::read(path(name));
        if (!bytes || !core::ChannelFileReader(core::DatabaseRole::Main, silent).read(*bytes, *db).ok) {
            return nullptr;
        }
        db->normalise();
        return db;
    }
    // The raw file content, or no value when it cannot be read, for byte-for-byte comparisons.
    std::optional<std::vector<std::uint8_t>> bytes(const std::string& name) {
        return core::AtomicFile::read(path(name));
    }
};

} // namespace

// The road a new user takes: a satellite, a transponder on it and a channel on that with a favourite, each
// changed, an older channel deleted; then the satellite deleted, two undos and one redo.
TEST_F(CliEdit, AScriptEditsAsTheUserWouldAndUndoRedoFollowTheHistory) {
    // Slots follow from the sample's counts: the new satellite takes slot 3 after slots 0 to 2,
    // the new transponder slot 12 after 0 to 11, and the new channel slot 40 after 0 to 39, which
    // is why the later actions name 3, 12 and 40.
    const CliRun r = edit(R"([
        {"do":"add-satellite","name":"Türksat","position":"42,0","direction":"East","lnb":"Universal",
         "diseqc":"Switch 1.0","port":"Port B"},
        {"do":"add-transponder","satellite":3,"frequency":"11958","symbolRate":"27500","polarization":"Vertical",
         "fec":"5/6"},
        {"do":"add-channel","transponder":12,"name":"Yeni Kanal","provider":"TRT","serviceId":"65535",
         "videoPid":"8191","audioPid":"1001","pcrPid":"1000","type":"TV","ca":"Free To Air","locked":true,
         "favourites":[2]},
        {"do":"change-satellite","slot":3,"position":"142,5","lnb":"User","low":"9750","high":"10600"},
        {"do":"change-transponder","slot":12,"frequency":"11959"},
        {"do":"change-channel","slot":40,"name":"Yeni Kanal HD","favouriteTitle":"Turkish"},
        {"do":"delete-channel","slot":5},
        {"do":"delete-satellite","slot":3},
        {"do":"undo"},
        {"do":"undo"},
        {"do":"redo"}
    ])");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto db = read("out.zcn");
    ASSERT_NE(db, nullptr);
    // The two undos took back the satellite's deletion and the channel's; the redo deleted the channel again.
    ASSERT_EQ(db->satelliteCount(), 4);
    // Slot 3 holds the satellite the script added, with the change-satellite values laid over the
    // ones it was added with.
    const core::SatelliteRecord sat = db->satellite(3);
    EXPECT_EQ(sat.name(), "T\xfcrksat");
    // The position "142,5" from change-satellite is stored as 1425: the comma is the decimal
    // separator and the value is kept in tenths.
    EXPECT_EQ(sat.position(), 1425);
    EXPECT_EQ(sat.direction(), 2);
    EXPECT_EQ(sat.lnbType(), 2);
    EXPECT_EQ(sat.diseqcType(), 2);
    EXPECT_EQ(sat.diseqcPort(), 1);
    ASSERT_EQ(db->transponderCount(), 13);
    // The changed frequency "11959" is stored as 11959000, the given number times 1000; the fec
    // chosen at add-transponder is kept through the change.
    EXPECT_EQ(db->transponder(12).frequency(), 11959000u);
    EXPECT_EQ(db->transponder(12).fec(), 4);
    EXPECT_EQ(db->serviceCount(), 40) << "one added, one deleted";
    // The added channel was in slot 40; deleting slot 5, which lies before it, moves it down to
    // 39.
    const core::ServiceRecord& s = db->service(39);
    EXPECT_EQ(s.serviceName(), "Yeni Kanal HD");
    // 65535 and 8191 are the top of the ranges the refusal messages in this file give for a
    // service ID and a PID, so the limits themselves are accepted.
    EXPECT_EQ(s.serviceId(), 65535);
    EXPECT_EQ(s.videoPid(), 8191);
    EXPECT_EQ(s.audioPid(), 1001);
    EXPECT_TRUE(s.locked());
    // "Free To Air" given as "ca" leaves the channel unscrambled.
    EXPECT_FALSE(s.scrambled());
    EXPECT_EQ(s.transponderIndex(), 12);
    // Lists are numbered from 1 in the script and from 0 here: "favourites":[2] is index 1.
    EXPECT_TRUE(db->isFavourite(39, 1));
    // The favouriteTitle given with change-channel is found as the title of list 2, the only list
    // the channel was put in.
    EXPECT_EQ(db->favourites(1).title(), "Turkish");
}

// The baseline is in.zcn passed through save, so any difference after the undos comes from the
// edit script and not from the writer.
TEST_F(CliEdit, UndoingEveryActionWritesWhatSaveWrites) {
    ASSERT_EQ(cli("save " + quoted("in.zcn") + " -o " + quoted("saved.zcn")).status, 0);
    // A channel is added to lists 1 and 5, the transponder it was placed on is deleted, and
    // another channel's name and lists are changed; three undos must bring the file back to the
    // byte.
    const CliRun r = edit(R"([
        {"do":"add-channel","transponder":4,"name":"X","favourites":[1,5]},
        {"do":"delete-transponder","slot":4},
        {"do":"change-channel","slot":7,"name":"Y","favourites":[]},
        {"do":"undo"},{"do":"undo"},{"do":"undo"}
    ])");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes("out.zcn"), bytes("saved.zcn"));
}

TEST_F(CliEdit, ARefusedActionStopsTheRunAndWritesNothing) {
    // A Model2 database with 80 satellites, 90 transponders, 30 services and no favourites; the
    // first case expects it to have no room for another satellite.
    write("full.zcn", testsupport::makeDatabase(core::ReceiverModel::Model2, 80, 90, 30, 0));
    const struct {
        const char* actions;
        const char* in;
        const char* said;
    } cases[] = {
        {R"([{"do":"add-satellite","name":"One too many"}])", "full.zcn",
         "Adding impossible. Maximum number of possible satellite reached."},
        {R"([{"do":"undo"}])", "in.zcn", "Nothing to undo."},
        {R"([{"do":"add-channel","transponder":2,"name":"A"},{"do":"redo"}])", "in.zcn", "Nothing to redo."},
        {R"([{"do":"change-satellite","slot":7,"name":"Nowhere"}])", "in.zcn", "No satellite in slot 7"},
        {R"([{"do":"delete-channel","slot":40}])", "in.zcn", "No channel in slot 40"},
        {R"([{"do":"add-transponder","satellite":1,"frequency":"12x45"}])", "in.zcn", "Invalid frequency: \"12x45\""},
        {R"([{"do":"change-satellite","slot":0,"position":"181,0"}])", "in.zcn", "Invalid orbital position"},
        {R"([{"do":"add-channel","transponder":2,"type":"Teletext"}])", "in.zcn", "Unknown type: Teletext"},
        // Numbers that do not fit their field, never stored cut or ignored; transponders at 0.
        {R"([{"do":"change-channel","slot":3,"serviceId":"70000"}])", "in.zcn",
         "Invalid service ID: \"70000\" (0-65535)"},
        {R"([{"do":"change-channel","slot":3,"videoPid":"9000"}])", "in.zcn", "Invalid video PID: \"9000\" (0-8191)"},
        {R"([{"do":"change-channel","slot":3,"pcrPid":"abc"}])", "in.zcn", "Invalid PCR PID: \"abc\" (0-8191)"},
        {R"([{"do":"change-transponder","slot":2,"symbolRate":"70000"}])", "in.zcn",
         "Invalid symbol rate: \"70000\" (1-65535)"},
        {R"([{"do":"add-transponder","satellite":1,"frequency":"11778"}])", "in.zcn",
         "Invalid symbol rate: \"00000\" (1-65535)"},
        {R"([{"do":"add-transponder","satellite":1,"symbolRate":"27500"}])", "in.zcn",
         "Invalid frequency: \"00000\" (1-99999)"},
        {R"([{"do":"change-channel","slot":3,"name":"","favourites":[1]}])", "in.zcn",
         "A channel without a name cannot be in a favourites list"},
    };
    // Cases cover slots past the end (slot 7 with three satellites, slot 40 with slots 0 to 39),
    // unparsable or out-of-range numbers, and fields left out, which are reported as "00000";
    // out.zcn is removed first so its absence afterwards shows this run wrote nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        fs::remove(path("out.zcn"));
        const CliRun r = edit(c.actions, c.in);
        // A refused action exits 1, where a script that is not understood exits 2.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(path("out.zcn")));
    }
}

// Each script fails in its structure: broken JSON, a non-array, an unknown action or key, a slot
// given as a string, a missing slot, a number where a string is needed, or a list number outside 1
// to 5; favouriteTitle, accepted by change-channel, is an unknown key for add-satellite.
TEST_F(CliEdit, ActionsThatAreNotUnderstoodExitTwoBeforeAnythingIsLoaded) {
    const struct {
        const char* actions;
        const char* reason;
    } cases[] = {
        {"[{\"do\":\"add-satellite\"", "bad JSON"},
        {R"({"do":"undo"})", "must be a JSON array"},
        {R"([{"do":"rename-everything"}])", "unknown action \"rename-everything\""},
        {R"([{"name":"x"}])", "no \"do\" key"},
        {R"([{"do":"change-channel","slot":3,"nmae":"typo"}])", "unknown key \"nmae\""},
        {R"([{"do":"change-channel","slot":"3"}])", "\"slot\" must be a slot number"},
        {R"([{"do":"delete-channel"}])", "delete-channel needs \"slot\""},
        {R"([{"do":"add-channel","transponder":1,"serviceId":42}])", "\"serviceId\" must be a string"},
        {R"([{"do":"add-channel","transponder":1,"favourites":[6]}])", "list numbers 1 to 5"},
        {R"([{"do":"add-satellite","favouriteTitle":"x"}])", "unknown key \"favouriteTitle\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        // The file named is not even a channel file: the script is refused first.
        const CliRun r = edit(c.actions, "missing.zcn");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(path("out.zcn")));
    }
    // Leaving out --actions, or naming an actions file that does not exist, is a usage error as
    // well and exits 2.
    EXPECT_EQ(cli("edit " + quoted("in.zcn") + " -o " + quoted("out.zcn")).status, 2) << "no --actions";
    EXPECT_EQ(cli("edit " + quoted("in.zcn") + " --actions " + quoted("none.json") + " -o " + quoted("out.zcn")).status,
              2);
}
