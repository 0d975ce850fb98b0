// The transfer commands through the editor session, with the transfer dialog replaced by a host that runs the
// dialog's procedures against an in-process emulated receiver.
#include "app/TransferCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "link/EmulatedPort.h"
#include "link/TransferProcedure.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orbedit;
using app::TransferCommand;
using core::ReceiverModel;
namespace fs = std::filesystem;

namespace {

// An observer that drops every log line, so the procedure's progress text goes nowhere during a
// test.
struct NoDisplay : link::LinkObserver {
    void log(const std::string&) override {}
};

// Presses the start button once (receive or send, as the dialog would) and closes the dialog.
class DialogHost : public app::TransferHost {
public:
    // Keeps references to the session and the receiver, so both must outlive the host. In the
    // fixture, the receiver and the session are declared before the host, so they are built first
    // and destroyed after it.
    DialogHost(app::EditorSession& session, link::ReceiverEmulator& receiver, fs::path program)
        : m_session(session), m_receiver(receiver), m_program(std::move(program)) {}

    // Records each pop-up with its duration in seconds instead of showing it; the warning test
    // counts and compares these pairs.
    void DispPop(const std::string& text, int seconds) override { popups.emplace_back(text, seconds); }

    // The setup is recorded before anything else, so tests see every dialog that opened, even when
    // pressStart is false and nothing is transferred. Modes 3 and 4 take the send path; every
    // other mode receives.
    void runTransferDialog(const app::TransferDialogSetup& setup) override {
        dialogs.push_back(setup);
        if (!pressStart) {
            return;
        }
        // Each dialog gets a fresh clock and display. The factory lambda opens each port as an
        // EmulatedPort over the same m_receiver, so everything sent piles up in
        // receiver.received() across calls.
        link::ManualClock clock;
        NoDisplay display;
        link::TransferProcedure procedure([this] { return std::make_unique<link::EmulatedPort>(m_receiver); }, clock,
                                          display, {m_program, m_program / "Datas"});
        // This reference is read only at the end, after the procedure ran. It captures the mode
        // the command set while its dialog was open: Load2 gives 1, and the first test checks that
        // the session is back to 0 afterwards.
        const auto& transfer = m_session.transfer();
        if (setup.transferMode == 3 || setup.transferMode == 4) {
            link::SendRequest request;
            request.transferMode = setup.transferMode;
            // In mode 4 the file is chosen first. If no file is chosen, the dialog returns without
            // sending, and modeDuringDialog keeps its earlier value.
            if (setup.transferMode == 4) {
                const auto chosen = app::chooseFileToSend(m_session.ui(), m_session.folders());
                if (!chosen) {
                    return;
                }
                request.chosenFile = *chosen;
            }
            // Lets the procedure write the session's current database to whatever target path it
            // picks. The result of Create_NewFile is passed back as the callback's result.
            request.writeDatabase = [this](const fs::path& target) { return m_session.Create_NewFile(target, false); };
            sent = procedure.send("ttyUSB0", request);
        } else {
            // Any earlier received file is cleared first, so a receive that gets nothing cannot
            // leave an older path behind. The outcome is stored for the command to act on once the
            // dialog returns.
            m_session.clearReceivedFile();
            const link::ReceiveOutcome r = procedure.receive("ttyUSB0", readerType, setup.transferMode, "done");
            m_session.setReceivedFile(r.fileReceived, r.path);
        }
        modeDuringDialog = transfer.transferMode;
    }

    // With pressStart false, commands open their dialog (and first-use pop-up) but nothing is
    // transferred.
    bool pressStart = true;
    int readerType = 0;
    bool sent = false;
    // -1 until a dialog completes a transfer path.
    int modeDuringDialog = -1;
    std::vector<std::pair<std::string, int>> popups;
    std::vector<app::TransferDialogSetup> dialogs;

private:
    app::EditorSession& m_session;
    link::ReceiverEmulator& m_receiver;
    fs::path m_program;
};

// Every test starts from an empty program folder with a Datas subfolder. Member order matters:
// `served` is built before the receiver that offers it, and the session is built before the host
// and the commands that hold it.
class TransferCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(program);
        fs::create_directories(program / "Datas");
    }
    void TearDown() override { fs::remove_all(program); }

    // Builds a complete channel file from a sample database of `services` channels. The tests rely
    // on this count: 60 served channels show up as serviceCount 60 once received.
    static std::vector<std::uint8_t> channelFile(ReceiverModel m, int services) {
        return core::ChannelFileWriter::build(testsupport::makeDatabase(m, 3, 12, services, 4)).bytes;
    }
    // Writes menu.zcn and opens it as a menu entry does. An ASSERT failure here only leaves this
    // helper, so callers run on regardless.
    void openFromMenu(ReceiverModel m) {
        const fs::path p = program / "menu.zcn";
        ASSERT_EQ(core::AtomicFile::write(p, channelFile(m, 25)), core::AtomicFile::Status::Ok);
        user.openFiles.push_back(p.string());
        ASSERT_TRUE(session.OpenClick(app::Sender::MenuEntry));
    }

    fs::path program = testsupport::testDirPath("orbedit-transfer-");
    // The one file the emulated receiver serves: Model3 with 60 channels, which tells a received
    // load (60) apart from a menu-opened one (25).
    std::vector<std::uint8_t> served = channelFile(ReceiverModel::Model3, 60);
    link::ReceiverEmulator receiver{link::ReceiverEmulator::defaultFiles(served)};
    testsupport::ScriptedUser user;
    app::EditorSession session{user, app::AppFolders::under(program)};
    DialogHost host{session, receiver, program};
    app::TransferCommands commands{session, host};
};

} // namespace

// A receive loads the 60 served channels and sets skipModelWarning. Once the command has consumed
// the file, transferMode is 0 and fileReceived is false again, while the received copy stays in
// Datas.
TEST_F(TransferCommandsTest, ReceivedChannelFileIsLoadedAndSendingItBackAsksNoModelQuestion) {
    commands.mnuLoad2Click();
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].caption, "Upload channels data from receiver...");
    EXPECT_EQ(host.dialogs[0].startCaption, "Receive");
    EXPECT_EQ(host.modeDuringDialog, 1);
    ASSERT_TRUE(session.isLoaded());
    EXPECT_EQ(session.mainDb().serviceCount(), 60);
    EXPECT_TRUE(session.transfer().skipModelWarning);
    EXPECT_EQ(session.transfer().transferMode, 0);
    EXPECT_FALSE(session.transfer().fileReceived);
    EXPECT_TRUE(fs::exists(program / "Datas" / "internal_channel.zcn"));

    // Because of skipModelWarning, sending back asks nothing. Exactly one file of type 0x02
    // arrives with a matching CRC. A log is left in the program folder, and no temporary stream
    // file remains.
    commands.mnuSave2Click();
    EXPECT_TRUE(user.questions.empty());
    EXPECT_TRUE(host.sent);
    ASSERT_EQ(receiver.received().size(), 1u);
    EXPECT_EQ(receiver.received()[0].typeCode, 0x02);
    EXPECT_TRUE(receiver.received()[0].crcMatches);
    EXPECT_TRUE(fs::exists(program / "pexa_download.log"));
    EXPECT_FALSE(fs::exists(program / "stream.~tmp"));
}

// Load2 twice and Reader once give two pop-ups: only the first use of each command warns. The
// first pop-up has the upload text for 10 seconds, and Loader, never used, still counts as not
// warned.
TEST_F(TransferCommandsTest, WarningPopUpOnlyOnTheFirstUseOfEachCommand) {
    host.pressStart = false;
    commands.mnuLoad2Click();
    commands.mnuLoad2Click();
    commands.mnuReaderClick();
    ASSERT_EQ(host.popups.size(), 2u);
    EXPECT_EQ(host.popups[0], std::make_pair(std::string(app::TransferCommands::kWarnUpText), 10));
    EXPECT_TRUE(commands.warningShown(TransferCommand::Load2));
    EXPECT_FALSE(commands.warningShown(TransferCommand::Loader));
}

// With nothing loaded, neither command opens a dialog or a pop-up; each posts one message instead,
// the first being v_004.
TEST_F(TransferCommandsTest, UpdateAndSaveNeedALoadedDatabase) {
    commands.mnuLoad4Click();
    commands.mnuSave2Click();
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_TRUE(host.popups.empty());
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, session.messages().text("v_004"));
}

// After a menu open of a Model2 file, sending asks one bilingual question that names the model
// family. With no yes answer queued, the command stops before any dialog, and transferMode stays
// 0.
TEST_F(TransferCommandsTest, SaveAfterAMenuOpenNamesTheModelAndStopsOnNo) {
    openFromMenu(ReceiverModel::Model2);
    user.clear();
    commands.mnuSave2Click();
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_NE(user.questions[0].text.find("Make sure your receiver is TQ3S/TQ2S/VX9\r\n"), std::string::npos);
    EXPECT_NE(user.questions[0].text.find("Assurez-vous que votre récepteur est bien un TQ3S/TQ2S/VX9"),
              std::string::npos);
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(session.transfer().transferMode, 0);
}

// Answering No keeps the 25 menu-opened channels and clears the received path, yet the received
// file is already written to Datas. A second receive answered Yes replaces the database with the
// 60 served channels.
TEST_F(TransferCommandsTest, ReceivedFileReplacesALoadedDatabaseOnlyAfterTheQuestion) {
    openFromMenu(ReceiverModel::Model1);
    user.yesNoAnswers.push_back(false);
    commands.mnuLoad2Click();
    EXPECT_EQ(session.mainDb().serviceCount(), 25);
    EXPECT_TRUE(session.transfer().receivedFilePath.empty());
    EXPECT_TRUE(fs::exists(program / "Datas" / "internal_channel.zcn"));

    user.yesNoAnswers.push_back(true);
    commands.mnuLoad2Click();
    EXPECT_EQ(session.mainDb().serviceCount(), 60);
}

// Load4 sends the received file to the update database. The main database keeps its 25 channels,
// and fileReceived is consumed.
TEST_F(TransferCommandsTest, UpdateFileReceivedGoesToTheUpdateDatabase) {
    openFromMenu(ReceiverModel::Model3);
    commands.mnuLoad4Click();
    EXPECT_EQ(session.updateDb().serviceCount(), 60);
    EXPECT_EQ(session.mainDb().serviceCount(), 25);
    EXPECT_FALSE(session.transfer().fileReceived);
}

// The reader dialog shows the type group and stores the received file in Datas, but loads nothing
// into the session.
TEST_F(TransferCommandsTest, ReaderStoresOnlyAndLoadsNothing) {
    host.readerType = 0;
    commands.mnuReaderClick();
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_TRUE(host.dialogs[0].showTypeGroup);
    EXPECT_EQ(host.dialogs[0].caption, "PEXA+ BulkReader Emulator");
    EXPECT_FALSE(session.isLoaded());
    EXPECT_FALSE(session.transfer().fileReceived);
    EXPECT_TRUE(fs::exists(program / "Datas" / "internal_channel.zcn"));
}

// Two files with the same content, named .dat and .zcn, are sent in turn. The first question names
// the file in upper case and is answered Yes, so a type 0x01 file goes out. The second carries the
// compatibility warning in both languages and is answered No, so only one file reaches the
// receiver.
TEST_F(TransferCommandsTest, LoaderConfirmsWithCompatibilityWarningForFirmwareLikeExtensions) {
    const auto file = link::ReceiverEmulator::makeFile("DAT", std::vector<std::uint8_t>(100, 5));
    for (const char* name : {"table.dat", "table.zcn"}) {
        ASSERT_EQ(core::AtomicFile::write(program / name, file), core::AtomicFile::Status::Ok);
    }
    user.openFiles = {(program / "table.dat").string(), (program / "table.zcn").string()};
    user.yesNoAnswers = {true, false};
    commands.mnuLoaderClick();
    commands.mnuLoaderClick();
    ASSERT_EQ(user.questions.size(), 2u);
    EXPECT_EQ(user.questions[0].text, "File TABLE.DAT is loaded. \r\nContinue process ?\r\n \r\nFichier TABLE.DAT "
                                      "chargé.\r\nVoulez-vous continuer le processus ?\r\n");
    EXPECT_NE(user.questions[1].text.find(" WARNING !!! Make sure it is compatible with your receiver\r\n"),
              std::string::npos);
    EXPECT_NE(user.questions[1].text.find(" ATTENTION !!! Assurez-vous qu'il est compatible avec votre récepteur"),
              std::string::npos);
    // Only the confirmed file went out.
    ASSERT_EQ(receiver.received().size(), 1u);
    EXPECT_EQ(receiver.received()[0].typeCode, 0x01);
    EXPECT_EQ(user.openRequests[0].title, "Pexa+ v2.01 - Open File");
}
