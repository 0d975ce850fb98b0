// Loading: every check in its order with its own message and status text, model detection, round trips.
#include "core/ChannelFileFormat.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/EmptyModelFiles.h"
#include "support/FileSurgery.h"
#include "support/RecordingListener.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orbedit;
using core::ReceiverModel;
using testsupport::FileLayout;

namespace {

using Recorder = testsupport::RecordingListener;

// A written file of a generated database (Model1 by default) with 60 services and 30 transponders,
// so every section has real content to break.
std::vector<std::uint8_t> sampleFile(ReceiverModel m = ReceiverModel::Model1) {
    return core::ChannelFileWriter::build(testsupport::makeDatabase(m, 4, 30, 60, 10)).bytes;
}

// One corruption: the mutation, the expected last status text (empty when none is shown) and the
// message box titles.
struct Broken {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, const FileLayout&)> breakIt;
    std::string lastStatus;
    std::vector<std::string> titles; // message boxes, in order
};

const std::vector<Broken>& brokenFiles() {
    using F = std::vector<std::uint8_t>;
    // The cases are listed in the order the reader checks the file. Where needed, a mutation
    // reseals the CRCs that guard the broken part, so only the intended check fails.
    static const std::vector<Broken> cases = {
        {"magic", [](F& f, const FileLayout&) { f[1] = 'X'; }, "", {"Erreur Fichier"}},
        {"section name", [](F& f, const FileLayout&) { f[34] = 'X'; }, "", {"Erreur Fichier"}},
        {"whole-file CRC", [](F& f, const FileLayout&) { f[100] ^= 1; }, "", {"Erreur CRC"}},
        {"config signature",
         [](F& f, const FileLayout&) {
             f[64] = 'X';
             // Without resealing, the earlier whole-file CRC check would report first.
             testsupport::resealFile(f);
         },
         "Wrong Config Signature",
         {"Erreur Config"}},
        {"transponder signature",
         [](F& f, const FileLayout& l) {
             // Byte 1 of the transponder block lies in its signature.
             f[l.tpBlock + 1] = 'X';
             testsupport::resealFile(f);
         },
         "Wrong TP Signature",
         {"Erreur Tp"}},
        {"transponder version",
         [](F& f, const FileLayout& l) {
             // Byte 8 is the version. resealTransponders recomputes the block CRC over the 30
             // records, so the version check fails rather than the CRC check.
             f[l.tpBlock + 8] = 1;
             testsupport::resealTransponders(f, l, 30);
             testsupport::resealFile(f);
         },
         "Wrong TP DataBase Version",
         {"Erreur Tp"}},
        {"transponder CRC",
         [](F& f, const FileLayout& l) {
             // Flips a bit among the records without resealing, so only the block CRC no longer
             // matches.
             f[l.tpBlock + 20] ^= 0x40;
             testsupport::resealFile(f);
         },
         "Wrong TP DataBase CRC",
         {"Erreur Tp"}},
        {"transponder count above 3500",
         [](F& f, const FileLayout& l) {
             // The count at block offset 10 exceeds the limit of 3500.
             core::writeLe16(&f[l.tpBlock + 10], 3501);
             testsupport::resealFile(f);
         },
         "Wrong TP DataBase Size",
         {"Erreur Tp"}},
        {"service signature",
         [](F& f, const FileLayout& l) {
             // Byte 3 of the service block lies in its signature.
             f[l.svBlock + 3] = 'X';
             testsupport::resealFile(f);
         },
         "Wrong Service Signature",
         {"Erreur List"}},
        {"service version",
         [](F& f, const FileLayout& l) {
             // Byte 13 holds the service version, and the block is resealed so that the version
             // check is the one that fires.
             f[l.svBlock + 13] = 0x02;
             testsupport::resealServices(f, l);
             testsupport::resealFile(f);
         },
         "Wrong Service DataBase Version",
         {"Erreur List"}},
        {"service CRC",
         [](F& f, const FileLayout& l) {
             // Flips a bit in the compressed stream without resealing the block CRC.
             f[l.svBlock + 40] ^= 0x10;
             testsupport::resealFile(f);
         },
         "Wrong Service DataBase CRC",
         {"Erreur List"}},
        {"service count above capacity",
         [](F& f, const FileLayout& l) {
             // A count of 8001 is over Model1's service capacity, and resealing keeps every CRC
             // valid so the size check fires.
             core::writeLe16(&f[l.svBlock + 14], 8001);
             testsupport::resealServices(f, l);
             testsupport::resealFile(f);
         },
         "Wrong Service DataBase Size",
         {"Erreur List"}},
        {"compressed length beyond the file",
         [](F& f, const FileLayout& l) {
             // Claiming one more compressed byte than the file holds is reported as a size error.
             core::writeLe32(&f[l.svBlock + 8], core::readLe32(&f[l.svBlock + 8]) + 1);
             testsupport::resealFile(f);
         },
         "Wrong Service DataBase Size",
         {"Erreur List"}},
        {"stream that does not inflate",
         [](F& f, const FileLayout& l) {
             // Corrupts two bytes inside the stream and reseals. The CRC passes, as the last
             // status shows, but inflation fails and produces two messages.
             f[l.svBlock + 16 + 20] ^= 0xFF;
             f[l.svBlock + 16 + 21] ^= 0xFF;
             testsupport::resealServices(f, l);
             testsupport::resealFile(f);
         },
         "Service DataBase CRC : OK",
         {"Erreur Decompression Error", "Erreur List"}},
        {"stream longer than the count announces",
         [](F& f, const FileLayout& l) {
             // The stream holds 60 records but the count says 59. A stream longer than the count
             // announces is also a decompression error.
             core::writeLe16(&f[l.svBlock + 14], 59);
             testsupport::resealServices(f, l);
             testsupport::resealFile(f);
         },
         "Service DataBase CRC : OK",
         {"Erreur Decompression Error", "Erreur List"}},
        {"truncated header", [](F& f, const FileLayout&) { f.resize(40); }, "", {"Erreur Fichier"}},
        // Sealed, so only the size can refuse it.
        {"larger than any channel file",
         [](F& f, const FileLayout&) {
             f.resize(core::format::kMaxFileSize + 1);
             testsupport::resealFile(f);
         },
         "",
         {"Erreur Fichier"}},
    };
    return cases;
}

} // namespace

// Each case starts from a fresh file, since mutations change it in place. The layout is taken
// before the break, so its offsets refer to the intact file.
TEST(Reader, EveryBrokenPartFailsWithItsOwnMessageAndStatus) {
    for (const Broken& b : brokenFiles()) {
        SCOPED_TRACE(b.name);
        auto f = sampleFile();
        const auto layout = FileLayout::of(f, ReceiverModel::Model1);
        b.breakIt(f, layout);
        Recorder rec;
        core::ChannelDatabase db;
        const auto r = core::ChannelFileReader(core::DatabaseRole::Main, rec).read(f, db);
        EXPECT_FALSE(r.ok);
        std::vector<std::string> titles;
        for (const auto& m : r.messages) {
            titles.push_back(m.title);
        }
        EXPECT_EQ(titles, b.titles);
        // An empty expected status means no status text was shown at all.
        EXPECT_EQ(rec.statuses.empty() ? std::string() : rec.statuses.back(), b.lastStatus);
    }
}

// The main and update loaders use different texts for the same error numbers.
TEST(Reader, MessagesOfTheMainAndUpdateLoaders) {
    auto f = sampleFile();
    f[1] = 'X';
    Recorder rec;
    core::ChannelDatabase db;
    EXPECT_EQ(core::ChannelFileReader(core::DatabaseRole::Main, rec).read(f, db).messages.at(0).text,
              "Erreur[2] : Mauvais format de fichier...!");
    EXPECT_EQ(core::ChannelFileReader(core::DatabaseRole::Update, rec).read(f, db).messages.at(0).text,
              "Erreur[2] : Mauvais format de fichier, Ceci n'est pas un fichier VORN!");

    auto g = sampleFile();
    const auto l = FileLayout::of(g, ReceiverModel::Model1);
    g[l.tpBlock + 20] ^= 0x40;
    testsupport::resealFile(g);
    Recorder main;
    EXPECT_EQ(core::ChannelFileReader(core::DatabaseRole::Main, main).read(g, db).messages.at(0).text,
              "Erreur[6] : Mauvaises données transponder.Fichier corrompu!");
    Recorder update;
    EXPECT_EQ(core::ChannelFileReader(core::DatabaseRole::Update, update).read(g, db).messages.at(0).text,
              "Erreur[6] : Mauvaises données transpondeur, Le fichier M.A.J est corrompu!");
    // The update loader shows no transponder status texts.
    EXPECT_EQ(update.statuses.back(), "Config CRC : OK");
}

// Flipping a settingsHead bit breaks the config CRC under every model. The reader tries models 1,
// 2 and 3 in turn, each with signature OK and a numbered CRC failure, then asks for the model. The
// recorder gives no answer here, so the load fails.
TEST(Reader, ConfigCrcWrongForEveryModelAsksForTheModel) {
    auto f = sampleFile(ReceiverModel::Model2);
    f[64 + 10] ^= 0x01; // inside settingsHead
    testsupport::resealFile(f);

    Recorder cancel;
    core::ChannelDatabase db;
    auto r = core::ChannelFileReader(core::DatabaseRole::Main, cancel).read(f, db);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(cancel.statuses,
              (std::vector<std::string>{"Config Signature : OK", "Wrong CRC #1", "Config Signature : OK",
                                        "Wrong CRC #2", "Config Signature : OK", "Wrong CRC #3"}));
    EXPECT_EQ(r.messages.at(0).text, "Erreur: Fichier corrompu ou incompatible.");

    // Once the user picked a model, only the signature decides.
    Recorder pick;
    // Picking Model2 makes the reader accept the config despite its CRC, and all 60 services load.
    pick.answers = {core::ChannelFileReader::kModel2Button};
    r = core::ChannelFileReader(core::DatabaseRole::Main, pick).read(f, db);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(db.model(), ReceiverModel::Model2);
    EXPECT_EQ(db.serviceCount(), 60);
}

// The update loader refuses a picked model whose CRC is wrong: picking Model1 fails after one
// dialog.
TEST(Reader, UpdateLoaderRefusesAPickedModelWhoseCrcIsWrong) {
    auto f = sampleFile(ReceiverModel::Model2);
    f[64 + 10] ^= 0x01;
    testsupport::resealFile(f);
    core::ChannelDatabase db;

    Recorder one;
    one.answers = {core::ChannelFileReader::kModel1Button};
    auto r = core::ChannelFileReader(core::DatabaseRole::Update, one).read(f, db);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages.at(0).title, "Erreur Config");
    EXPECT_EQ(one.dialogs, 1);

    // Model 3 brings the dialog back until the user picks something else or cancels.
    Recorder three;
    // Picking Model3 twice reopens the dialog twice. The third answer, cancel, ends the load after
    // three dialogs in all.
    three.answers = {core::ChannelFileReader::kModel3Button, core::ChannelFileReader::kModel3Button,
                     core::ChannelFileReader::kCancelButton};
    r = core::ChannelFileReader(core::DatabaseRole::Update, three).read(f, db);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(three.dialogs, 3);
}

// The big-endian length at offset 16 is not checked against the file, so a value of 5 still loads.
TEST(Reader, HeaderLengthFieldIsNotConsulted) {
    auto f = sampleFile();
    core::writeBigEndian32(&f[16], 5);
    core::ChannelDatabase db;
    Recorder rec;
    EXPECT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, rec).read(f, db).ok);
}

// For each model, write, read, normalise and write again must give identical bytes. Every service
// record must also equal the original.
TEST(RoundTrip, SavingALoadedFileGivesTheSameBytesAndDatabase) {
    for (const auto m : {ReceiverModel::Model1, ReceiverModel::Model2, ReceiverModel::Model3}) {
        SCOPED_TRACE(core::modelNumber(m));
        const auto original = testsupport::makeDatabase(m, 7, 120, 400, 30);
        const auto first = core::ChannelFileWriter::build(original).bytes;
        Recorder rec;
        core::ChannelDatabase loaded;
        ASSERT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, rec).read(first, loaded).ok);
        loaded.normalise();
        const auto second = core::ChannelFileWriter::build(loaded).bytes;
        EXPECT_EQ(first, second);
        for (int s = 0; s < original.serviceCount(); ++s) {
            ASSERT_EQ(loaded.service(s), original.service(s));
        }
        EXPECT_EQ(loaded.satelliteCount(), 7);
    }
}

// Bytes with no accessor in use here must come back unchanged. They are settingsHead and
// settingsTail, a satellite's reserved byte, service bytes 30 and 137, transponder byte 1 and
// tuning bits 6-7.
TEST(RoundTrip, UninterpretedBytesSurvive) {
    auto db = testsupport::makeDatabase(ReceiverModel::Model3, 2, 3, 3, 1);
    auto bytes = db.config().bytes();
    bytes[8] = 0xA5;                // settingsHead
    bytes[bytes.size() - 1] = 0x5A; // settingsTail
    auto sat = db.satellite(0);
    sat.bytes[28] = 0x77; // reserved1
    db.setSatellite(0, sat);
    db.service(1).bytes[30] = 0x42;  // audioInfo
    db.service(1).bytes[137] = 0x99; // reserved2
    db.transponder(2).bytes[1] = 0x33;
    db.transponder(2).setTuning(0xF5); // bits 6-7 carried
    const auto f = core::ChannelFileWriter::build(db).bytes;
    Recorder rec;
    core::ChannelDatabase back;
    ASSERT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, rec).read(f, back).ok);
    EXPECT_EQ(back.configOf().bytes()[8], 0xA5);
    EXPECT_EQ(back.configOf().bytes()[back.configOf().size() - 1], 0x5A);
    EXPECT_EQ(back.satellite(0).bytes[28], 0x77);
    EXPECT_EQ(back.service(1), db.service(1));
    EXPECT_EQ(back.transponder(2), db.transponder(2));
}
