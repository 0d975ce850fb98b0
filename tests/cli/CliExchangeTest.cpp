// orbedit-cli apply-favourites and export end to end: the stdout lines scripts read, OUT's lists, the same CSV on
// stdout and in a file, and the exit statuses of refusals and usage errors.
#include "cli/CliFixture.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/FileSurgery.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orbedit;
using core::ReceiverModel;
using testsupport::CliRun;

namespace {

// Runs apply-favourites and export through orbedit-cli on files written in the test folder, then
// reads the lists back out of the results.
class CliExchange : public testsupport::CliTest {
protected:
    // Writes the bytes under the test folder and returns the full path, which the tests pass on to
    // stored().
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        core::AtomicFile::write(path(name), bytes);
        return path(name);
    }
    std::string file(const std::string& name, const core::ChannelDatabase& db) {
        return file(name, core::ChannelFileWriter::build(db).bytes);
    }
    // Reads the file as a main database, normalises it and returns the service slots of list k,
    // counted from 0; answering a model question with the cancel button makes such a file fail to
    // read, so the EXPECT fails and an empty vector comes back.
    static std::vector<int> stored(const std::string& file, int k) {
        struct Silent : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
        } silent;
        core::ChannelDatabase db;
        const auto bytes = core::AtomicFile::read(file);
        EXPECT_TRUE(bytes && core::ChannelFileReader(core::DatabaseRole::Main, silent).read(*bytes, db).ok) << file;
        db.normalise();
        std::vector<int> out;
        for (std::size_t i = 0; i < db.favourites(k).count(); ++i) {
            out.push_back(db.favourites(k).entry(i));
        }
        return out;
    }
    // FILE: 40 services and no lists. REF: the same services and one more ("Extra", on the satellite at 0.5E),
    // list 1 = 7, 3, 30 and list 2 = 12, Extra.
    void twoFiles() {
        // Apart from the lists, REF differs from FILE only in service 40: a new name, service ID
        // 7777 and transponder 0 make it a service FILE does not hold.
        core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 0);
        file("file.zcn", db);
        core::ChannelDatabase ref = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 41, 0);
        ref.service(40).setServiceName("Extra");
        ref.service(40).setServiceId(7777);
        ref.service(40).setTransponderIndex(0);
        // append takes a std::uint16_t slot, hence the cast.
        for (const int s : {7, 3, 30}) {
            ref.favourites(0).append(static_cast<std::uint16_t>(s));
        }
        ref.favourites(1).append(12);
        ref.favourites(1).append(40);
        file("ref.zcn", ref);
    }
};

TEST_F(CliExchange, ApplyFavouritesPrintsEachListAndWithReportTheEntriesNotFound) {
    twoFiles();
    // Each of the five lists gets a line, empty ones as "0 of 0"; list 2 matches 1 of 2 because
    // Extra has no counterpart in FILE.
    const std::string lists = "list 1: 3 of 3 entries matched\n"
                              "list 2: 1 of 2 entries matched\n"
                              "list 3: 0 of 0 entries matched\n"
                              "list 4: 0 of 0 entries matched\n"
                              "list 5: 0 of 0 entries matched\n";
    const CliRun plain = cli("apply-favourites ref.zcn file.zcn -o out.zcn");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, lists);
    // The same run with --report adds one line per unmatched entry: list, entry number from 1,
    // name and its satellite's position; it writes out.zcn again over the first run's file.
    const CliRun report = cli("apply-favourites ref.zcn file.zcn -o out.zcn --report");
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, lists + "list 2 entry 2: Extra (0.5E)\n");
    // Matched entries keep REF's order, and the unmatched Extra is left out of list 2.
    EXPECT_EQ(stored(path("out.zcn"), 0), (std::vector<int>{7, 3, 30}));
    EXPECT_EQ(stored(path("out.zcn"), 1), (std::vector<int>{12}));
}

TEST_F(CliExchange, ExportWritesTheSameBytesToStdoutAndToAFile) {
    // Built with favourites (last argument 4), so the favourites column and the later round trip
    // have lists to carry.
    core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 4);
    file("file.zcn", db);
    const CliRun out = cli("export file.zcn");
    EXPECT_EQ(out.status, 0) << out.err;
    // The CSV opens with a fixed header and uses CRLF line ends; the first row is slot 0 with its
    // satellite's name and position.
    EXPECT_TRUE(
        out.out.starts_with("slot,name,provider,type,satellite,position,frequency,polarization,symbol_rate,"
                            "fec,service_id,video_pid,audio_pid,pcr_pid,scrambled,locked,favourites\r\n"
                            "0,Channel 0 HD,Canal+,TV,Sat 0,0.5E,10700,H,27500,None,1000,100,200,100,1,1,1:1\r\n"))
        << out.out.substr(0, 400);
    const CliRun toFile = cli("export file.zcn -o list.csv");
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    // With -o the CSV goes only to the file and stdout stays empty.
    EXPECT_TRUE(toFile.out.empty());
    const auto written = core::AtomicFile::read(path("list.csv"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(std::string(written->begin(), written->end()), out.out);

    // The export is a reference in its turn.
    file("empty.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 0));
    const CliRun back = cli("apply-favourites list.csv empty.zcn -o back.zcn");
    EXPECT_EQ(back.status, 0) << back.err;
    // 31 characters is the first line with its newline; all four entries of list 1 match because
    // empty.zcn holds the same services as file.zcn.
    EXPECT_EQ(back.out.substr(0, 31), "list 1: 4 of 4 entries matched\n");
    // Each of the five lists rebuilt from the CSV equals the one stored in the exported file.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(stored(path("back.zcn"), k), stored(path("file.zcn"), k)) << k;
    }
}

TEST_F(CliExchange, RefusalsAndUsageErrors) {
    twoFiles();
    // A reference whose model must be asked: its config block's checksum fits no model.
    auto bytes = *core::AtomicFile::read(path("ref.zcn"));
    bytes[64 + 8] ^= 0xFF;
    testsupport::resealFile(bytes);
    file("asks.zcn", bytes);
    // damaged.zcn is 300 bytes all set to 7, and notes.csv has only the header line "a,b", which
    // its expected error is about.
    file("damaged.zcn", std::vector<std::uint8_t>(300, 7));
    core::AtomicFile::write(path("notes.csv"), std::vector<std::uint8_t>{'a', ',', 'b', '\n'});
    const struct {
        const char* args;
        int status;
        const char* err;
    } cases[] = {
        {"apply-favourites ref.zcn file.zcn", 2, "apply-favourites needs REF, FILE and -o OUT"},
        {"apply-favourites ref.zcn -o out.zcn", 2, "apply-favourites needs REF, FILE and -o OUT"},
        {"apply-favourites ref.zcn file.zcn -o out.zcn --ref-model 4", 2, "--ref-model take 1, 2 or 3"},
        {"apply-favourites damaged.zcn file.zcn -o out.zcn", 1, "Erreur[2] : Mauvais format de fichier...!"},
        {"apply-favourites notes.csv file.zcn -o out.zcn", 1, "the header has no column name"},
        {"apply-favourites missing.csv file.zcn -o out.zcn", 1, "missing.csv ne peut pas être lu"},
        {"apply-favourites asks.zcn file.zcn -o out.zcn", 1, "Erreur: Fichier corrompu ou incompatible."},
        {"apply-favourites ref.zcn damaged.zcn -o out.zcn", 1, "Erreur[2] : Mauvais format de fichier...!"},
        {"export", 2, "export needs exactly one FILE"},
        {"export damaged.zcn -o out.csv", 1, "Erreur[2] : Mauvais format de fichier...!"},
        {"export file.zcn --model 0", 2, "--model takes 1, 2 or 3"},
    };
    // Whatever the failure, nothing goes to stdout and neither out.zcn nor out.csv is left behind.
    for (const auto& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_FALSE(std::filesystem::exists(path("out.zcn"))) << c.args;
        EXPECT_FALSE(std::filesystem::exists(path("out.csv"))) << c.args;
    }
    // Given --ref-model 1, the same asks.zcn is read without a question and its list 1 is applied
    // in full.
    const CliRun answered = cli("apply-favourites asks.zcn file.zcn -o out.zcn --ref-model 1");
    EXPECT_EQ(answered.status, 0) << answered.err;
    EXPECT_EQ(stored(path("out.zcn"), 0), (std::vector<int>{7, 3, 30}));
}

} // namespace
