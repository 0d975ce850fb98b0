// U2C packages through the session: both menu commands, the panel, both paths with their output files in the data
// folder, the main path's clean-up as the one step over the new file, the names taken one after the other, and the
// packages and folders that are refused without anything changing.
#include "SessionFileFixture.h"
#include "app/CleanCommands.h"
#include "app/U2cCommands.h"
#include "support/SampleDatabase.h"
#include "support/SampleFile.h"
#include "support/U2cPackageWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orbedit;
using app::U2cCommands;
using core::ReceiverModel;
namespace fs = std::filesystem;

namespace {

// Three satellites, 12 transponders of which the last carries no channel, 40 channels of which channel 11 is a
// data service without PIDs.
core::ChannelDatabase packageSource() {
    core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 0);
    db.service(11).setServiceType(3);
    db.service(11).setVideoPid(0);
    db.service(11).setAudioPid(0);
    for (int s : {11, 23, 35}) {
        db.service(s).setTransponderIndex(10);
    }
    return db;
}

int dataServices(const core::ChannelDatabase& db) {
    int n = 0;
    for (int s = 0; s < db.serviceCount(); ++s) {
        n += db.service(s).serviceType() == 3 ? 1 : 0;
    }
    return n;
}

class U2cSession : public testsupport::SessionFileFixture {
protected:
    std::string package(const std::string& name = "pkg.u2c") {
        return write(name, testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(packageSource())));
    }
    U2cCommands& u2c() { return session.u2cCommands(); }
    // The menu command on `file`, then " Convert" with `target`.
    bool convertAsMain(const std::string& file, ReceiverModel target) {
        user.openFiles.push_back(file);
        if (!u2c().mnuLoadUClick()) {
            return false;
        }
        u2c().panel().chosen = target;
        return u2c().BtnApplyConvertUClick();
    }
};

} // namespace

TEST_F(U2cSession, MainPathWritesTheConvertedFileThenCleansItUpAsOneStep) {
    const std::string pkg = package();
    user.openFiles.push_back(pkg);
    ASSERT_TRUE(u2c().mnuLoadUClick());
    EXPECT_TRUE(user.questions.empty()) << "nothing was loaded";
    EXPECT_EQ(user.panels, std::vector<int>{U2cCommands::kPanelTag});
    ASSERT_EQ(user.openRequests.size(), 1u);
    EXPECT_EQ(user.openRequests[0].filter, "Fichier U2C (*.u2c)|*.U2C");
    EXPECT_EQ(user.openRequests[0].title, "Ouvrir fichier U2C");
    EXPECT_EQ(user.openRequests[0].initialFolder, data().string());
    const update::U2cPanel& panel = u2c().panel();
    EXPECT_TRUE(panel.U2cOpenAsMain);
    EXPECT_EQ(panel.chosen, ReceiverModel::Model1);
    EXPECT_TRUE(panel.convertEmptyTransponders);
    EXPECT_EQ(panel.bars[0].label, "Sat ");

    u2c().panel().chosen = ReceiverModel::Model2;
    ASSERT_TRUE(u2c().BtnApplyConvertUClick());
    const fs::path output = data() / "pkg.zcn";
    EXPECT_EQ(u2c().output(), output);
    // The file holds the database as converted: the data service and the empty transponder are there.
    const core::ChannelDatabase file = readMain(output);
    EXPECT_EQ(file.model(), ReceiverModel::Model2);
    EXPECT_EQ(file.serviceCount(), 40);
    EXPECT_EQ(file.transponderCount(), 12);
    EXPECT_EQ(dataServices(file), 1);
    // The database shown has gone through the clean-up, which is the one step of its history.
    EXPECT_EQ(session.loadedFile().path, output);
    EXPECT_TRUE(sawMessage("It is " + output.string() + ", now the file open."));
    EXPECT_EQ(session.mainDb().serviceCount(), 39);
    EXPECT_EQ(dataServices(session.mainDb()), 0);
    EXPECT_EQ(session.cleanCommands().deletedTransponders(), 1);
    EXPECT_EQ(session.shell().activeTab, 1);
    EXPECT_EQ(user.panels, (std::vector<int>{U2cCommands::kPanelTag, app::CleanCommands::kResultsPanelTag}));
    EXPECT_GE(user.panelCloses, 1);
    EXPECT_EQ(panel.stageText, "");
    EXPECT_TRUE(panel.buttonsEnabled);
    ASSERT_EQ(session.history().count(), 1);
    EXPECT_TRUE(session.isModified());
    session.undo();
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
    for (int s = 0; s < 40; ++s) {
        ASSERT_EQ(session.mainDb().service(s).bytes, file.service(s).bytes) << s;
    }
}

TEST_F(U2cSession, TheWholeRunAsTheWindowPlaysIt) {
    const std::string pkg = package();
    user.onPanel = [&](int tag) {
        if (tag == U2cCommands::kPanelTag) {
            u2c().panel().chosen = ReceiverModel::Model3;
            u2c().panel().convertEmptyTransponders = false;
            u2c().BtnApplyConvertUClick();
        } else {
            session.cleanCommands().BtnCloseCleanClick();
        }
    };
    int progress = 0;
    u2c().setProgressListener([&] { ++progress; });
    user.openFiles.push_back(pkg);
    ASSERT_TRUE(u2c().mnuLoadUClick());
    EXPECT_EQ(session.mainDb().model(), ReceiverModel::Model3);
    // Without cbTpConv the empty transponder stays out of the file.
    EXPECT_EQ(readMain(data() / "pkg.zcn").transponderCount(), 11);
    // The window heard of the buttons going off, of the rows converted and of the final counts; the bars end full.
    EXPECT_GE(progress, 3);
    for (const auto& bar : u2c().panel().bars) {
        EXPECT_EQ(bar.value, bar.maximum) << bar.label;
    }
    EXPECT_FALSE(session.cleanCommands().running());
}

TEST_F(U2cSession, UpdatePathMakesTheNewFileTheUpdateDatabase) {
    ASSERT_TRUE(open(writeDatabase("main.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 2, 5, 9, 1))));
    const auto before = written();
    user.clear();
    user.openFiles.push_back(package());
    ASSERT_TRUE(u2c().mnuConvertUClick());
    EXPECT_TRUE(user.questions.empty()) << "no update file was open";
    EXPECT_FALSE(u2c().panel().U2cOpenAsMain);
    u2c().panel().chosen = ReceiverModel::Model2;
    ASSERT_TRUE(u2c().BtnApplyConvertUClick());

    EXPECT_TRUE(session.hasUpdateFile());
    EXPECT_EQ(session.updateFile().path, data() / "pkg.zcn");
    EXPECT_EQ(session.updateDb().model(), ReceiverModel::Model2);
    EXPECT_EQ(session.updateDb().serviceCount(), 40);
    EXPECT_EQ(session.shell().mergeLabel, "Update File (Model TQ3S/TQ2S/VX9): pkg.zcn");
    EXPECT_TRUE(session.shell().mergeLabelShown);
    EXPECT_EQ(session.shell().activeTab, 3);
    EXPECT_TRUE(sawMessage("pkg.zcn: Votre ficher a été créé avec succès.\nYour file was converted and saved "
                           "successfully\n\nIt is " +
                           (data() / "pkg.zcn").string() + ", now the update file."));
    EXPECT_EQ(written(), before) << "the main database is not touched";
    EXPECT_FALSE(session.canUndo());

    // A second package asks before the update file goes, and takes the next free name.
    user.clear();
    user.yesNoAnswers = {true};
    user.openFiles.push_back(package());
    ASSERT_TRUE(u2c().mnuConvertUClick());
    EXPECT_EQ(user.questions.size(), 1u);
    ASSERT_TRUE(u2c().BtnApplyConvertUClick());
    EXPECT_EQ(session.updateFile().path, data() / "pkg(1).zcn");
    EXPECT_EQ(session.updateDb().model(), ReceiverModel::Model1);
}

TEST_F(U2cSession, UpdatePathNeedsAChannelFile) {
    user.openFiles.push_back(package());
    EXPECT_FALSE(u2c().mnuConvertUClick());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, session.messages().text("v_004"));
    EXPECT_TRUE(user.openRequests.empty());
}

TEST_F(U2cSession, MissingUnreadableOrDamagedPackagesAreRefusedAsNotFoundOrCorrupt) {
    std::vector<std::uint8_t> damaged = testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(packageSource()));
    damaged[10] ^= 0x5A;
    const std::string fifo = (m_dir / "fifo.u2c").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string cases[] = {(m_dir / "missing.u2c").string(), write("damaged.u2c", damaged), fifo,
                                 write("empty.u2c", {})};
    for (const std::string& path : cases) {
        user.clear();
        user.openFiles.push_back(path);
        EXPECT_FALSE(u2c().mnuLoadUClick()) << path;
        ASSERT_EQ(user.messages.size(), 1u) << path;
        EXPECT_EQ(user.messages[0].text, "File " + path + " not found or corrupt");
        EXPECT_TRUE(user.panels.empty());
    }
    EXPECT_FALSE(session.isLoaded());
    EXPECT_TRUE(fs::is_empty(data()));
}

TEST_F(U2cSession, NoFreeOutputNameRefusesAndReplacesNothing) {
    const std::vector<std::uint8_t> mine = {'m', 'i', 'n', 'e'};
    plainFile(data() / "pkg.zcn", mine);
    for (int n = 1; n <= 1000; ++n) {
        plainFile(data() / ("pkg(" + std::to_string(n) + ").zcn"), mine);
    }
    EXPECT_FALSE(convertAsMain(package(), ReceiverModel::Model1));
    EXPECT_TRUE(sawMessage("Niveau[9] : Ne peut créer le nouveau fichier ZCN."));
    EXPECT_EQ(core::AtomicFile::read(data() / "pkg(1000).zcn"), mine);
    EXPECT_FALSE(session.isLoaded());
    EXPECT_TRUE(u2c().panel().buttonsEnabled);
}

TEST_F(U2cSession, TheSamplePackageConvertsToEveryModel) {
    const std::vector<std::uint8_t> sample = testsupport::u2cSamplePackage();
    ASSERT_FALSE(sample.empty());
    const std::string pkg = write("sample.u2c", sample);
    for (ReceiverModel m : {ReceiverModel::Model1, ReceiverModel::Model2, ReceiverModel::Model3}) {
        // A file is loaded after the first: unsaved changes are discarded, an unchanged file left.
        user.saveChoices = {app::SaveChoice::Discard};
        user.yesNoAnswers = {true};
        ASSERT_TRUE(convertAsMain(pkg, m));
        EXPECT_EQ(session.mainDb().model(), m);
        EXPECT_GT(session.mainDb().serviceCount(), 0);
    }
    EXPECT_TRUE(fs::exists(data() / "sample(2).zcn"));
}
