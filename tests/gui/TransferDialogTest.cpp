// The transfer dialog and the transfer commands in the main window, driven through the dialog hook against an
// emulated receiver.
#include "ShellFixture.h"

#include "gui/transfer/TfmPop.h"
#include "gui/transfer/TfmUpS.h"
#include "link/EmulatedPort.h"
#include "support/MenuEntries.h"
#include "support/TestPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace orbedit;
namespace fs = std::filesystem;

namespace {

// Stands still: waits never time out, so a test decides when the receiver answers.
class FrozenClock : public link::LinkClock {
public:
    std::int64_t nowMs() override { return 1'700'000'000'000; }
    void sleepMs(int) override {}
    void idle() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

// An emulated port that hears nothing until the gate opens.
class GatedPort : public link::EmulatedPort {
public:
    GatedPort(link::ReceiverEmulator& r, std::atomic<bool>& gate) : EmulatedPort(r), m_gate(gate) {}
    std::size_t waitingData() override { return m_gate ? EmulatedPort::waitingData() : 0; }

private:
    std::atomic<bool>& m_gate;
};

// Looks up a named descendant of type T; if none is found it records a non-fatal failure naming
// the object and returns nullptr, so the test goes on running.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Each test sets script, then triggers a menu command, and the dialog hook runs the script on the
// transfer dialog the window opens.
class TransferDialogTest : public orbedit::testsupport::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The hook runs for each dialog the window shows; any dialog that is not a TfmUpS gets 0
        // and is never shown.
        user.hooks().dialog = [this](QDialog& d) {
            auto* dialog = qobject_cast<gui::TfmUpS*>(&d);
            if (!dialog) {
                return 0;
            }
            // With one port name the combo holds "< nothing >" at index 0 and the port at index 1,
            // which is why the first test expects a count of 2.
            dialog->setPortNames([] { return QStringList{"ttyEMU0"}; });
            // Each port the dialog opens is a fresh GatedPort over the fixture's receiver and
            // gate, so a test can hold back every reply by clearing gate.
            dialog->setPortFactory([this] { return std::make_unique<GatedPort>(receiver, gate); });
            // clock is read when the hook runs, not in SetUp, so a test that swaps it before
            // triggering the menu gets its own clock.
            dialog->setClock(clock);
            dialog->show();
            // Called after show so the combo is filled from the injected port names.
            dialog->refreshPorts();
            script(*dialog);
            // The result is taken before hide, keeping whatever the transfer or the script set.
            const int result = dialog->result();
            dialog->hide();
            return result;
        };
    }

    // Chooses the port, presses the start button and waits until the dialog is back to the port choice.
    static void runTransfer(gui::TfmUpS& d) {
        // Index 1 is the only real port; index 0 is the "< nothing >" entry.
        child<QComboBox>(d, "cbu")->setCurrentIndex(1);
        // The spy is made before the click so that a finish signalled during the click is still
        // counted.
        QSignalSpy finished(&d, &gui::TfmUpS::transferFinished);
        QTest::mouseClick(child<QPushButton>(d, "BtnStartUD"), Qt::LeftButton);
        // wait runs the event loop for up to 10 s; a failed ASSERT only returns from this helper,
        // and the calling script goes on.
        ASSERT_TRUE(finished.wait(10000));
    }

    // A Model2 channel file; the emulator serves its default files built from it.
    std::vector<std::uint8_t> served = goodFile(core::ReceiverModel::Model2);
    link::ReceiverEmulator receiver{link::ReceiverEmulator::defaultFiles(served)};
    std::atomic<bool> gate{true};
    // Tests that need waits which never expire replace this with a FrozenClock before triggering
    // the menu.
    std::shared_ptr<link::LinkClock> clock = std::make_shared<link::ManualClock>();
    std::function<void(gui::TfmUpS&)> script = runTransfer;
};

} // namespace

TEST_F(TransferDialogTest, ChannelsReceivedFromTheMenuAreLoadedAndTheDialogCloses) {
    bool checked = false;
    // checked proves the hook really ran the script; otherwise the assertions inside it could be
    // skipped without any failure.
    script = [&](gui::TfmUpS& d) {
        EXPECT_EQ(d.windowTitle(), "Upload channels data from receiver...");
        EXPECT_EQ(child<QPushButton>(d, "BtnStartUD")->text(), "Receive");
        EXPECT_EQ(child<QLabel>(d, "lbu2")->text(), "2/ Click Receive Button");
        EXPECT_TRUE(child<QGroupBox>(d, "gpc")->isHidden());
        auto* cbu = child<QComboBox>(d, "cbu");
        ASSERT_EQ(cbu->count(), 2);
        EXPECT_EQ(cbu->itemText(0), "< nothing >");
        EXPECT_TRUE(child<QFrame>(d, "p2")->isHidden());
        runTransfer(d);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // Closing empties the log shown; the log file keeps it.
        EXPECT_TRUE(d.logLines().isEmpty());
        checked = true;
    };
    // The hook runs inside this call, so checked is already set when it returns.
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad2"));
    ASSERT_TRUE(checked);
    EXPECT_TRUE(session->isLoaded());
    // 40 is the service count of the served goodFile, so the whole file reached the main database.
    EXPECT_EQ(session->mainDb().serviceCount(), 40);
    EXPECT_TRUE(QFile::exists(path("Datas/internal_channel.zcn")));
    QFile log(path("pexa_upload.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("End of Process...\nFile saved in "));

    // After a successful receive the window holds a TfmPop with a 10-tick countdown and a warning
    // text.
    auto* pop = window->findChild<gui::TfmPop*>(QStringLiteral("TfmPop"));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->countdown(), 10);
    EXPECT_TRUE(pop->lbInfo()->text().startsWith("WARNING! This is a delicate operation."));
}

TEST_F(TransferDialogTest, ReaderStartsOnChannelsAndStaysOpenAfterALogo) {
    script = [&](gui::TfmUpS& d) {
        auto* gpc = child<QGroupBox>(d, "gpc");
        EXPECT_FALSE(gpc->isHidden());
        const auto radios = gpc->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 4);
        EXPECT_TRUE(radios[0]->isChecked());
        EXPECT_EQ(radios[0]->text(), "Channels");
        // Picks the fourth choice; the message checked below then names the logo file.
        radios[3]->setChecked(true);
        runTransfer(d);
        // Unlike the channel receive from the menu, the reader leaves the dialog open after the
        // transfer.
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.logLines().last().startsWith("Process finished: "));
    };
    testsupport::triggerMenu(*window, QStringLiteral("mnuReader"));
    // Exactly one message is shown: the saved file path, a CRLF, then the session's v_028 text.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(path("Datas/internal_logo.logo")));
    EXPECT_TRUE(messages[0].text.endsWith("\r\n" + QString::fromStdString(session->messages().text("v_028"))));
    // Receiving a logo leaves the session unloaded and the transfer's fileReceived flag clear.
    EXPECT_FALSE(session->isLoaded());
    EXPECT_FALSE(session->transfer().fileReceived);
}

TEST_F(TransferDialogTest, RunningTransferKeepsTheDialogOpenAndTheWindowResponsive) {
    // With the gate closed and a frozen clock, the worker neither hears the receiver nor times
    // out, so the transfer stays running until the gate opens.
    gate = false;
    clock = std::make_shared<FrozenClock>();
    script = [&](gui::TfmUpS& d) {
        child<QComboBox>(d, "cbu")->setCurrentIndex(1);
        QSignalSpy finished(&d, &gui::TfmUpS::transferFinished);
        QTest::mouseClick(child<QPushButton>(d, "BtnStartUD"), Qt::LeftButton);
        // running() is already true right after the click, before any reply, since the worker
        // waits apart from the event loop.
        ASSERT_TRUE(d.running());
        // The event loop goes on while the worker waits for the receiver.
        QTest::qWait(50);
        EXPECT_FALSE(child<QFrame>(d, "p1")->isEnabled());
        EXPECT_TRUE(child<QFrame>(d, "p2")->isHidden());
        EXPECT_FALSE(child<QFrame>(d, "p3")->isHidden());
        EXPECT_EQ(child<QLabel>(d, "lbu3")->text(), "3/ POWER ON or REBOOT your STB and wait ....");
        EXPECT_EQ(child<QProgressBar>(d, "tdp")->value(), 10);
        // close, reject and Escape are each ignored while the transfer runs; the dialog must stay
        // visible.
        d.close();
        d.reject();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        // A second start press during the run; the single signature line checked below shows that
        // no second transfer began.
        d.BtnStartUDClick();

        QStringList shown;
        // The log is captured at the moment of the finish signal, because once the dialog is
        // accepted its shown log is cleared, as the first test checks.
        QObject::connect(&d, &gui::TfmUpS::transferFinished, &d, [&] { shown = d.logLines(); });
        gate = true;
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_FALSE(d.running());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(shown.count("Signature of STB found..."), 1);
    };
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad2"));
    EXPECT_TRUE(session->isLoaded());
}

TEST_F(TransferDialogTest, CancelFinishesWithoutATransfer) {
    // An empty leftover file; cancelling must delete it even though no transfer runs.
    QFile leftover(path("stream.~tmp"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    script = [&](gui::TfmUpS& d) {
        auto* cbu = child<QComboBox>(d, "cbu");
        cbu->setCurrentIndex(1);
        EXPECT_FALSE(child<QFrame>(d, "p2")->isHidden());
        // Pressing this button sets the combo back to index 0.
        QTest::mouseClick(child<QPushButton>(d, "BtnP2"), Qt::LeftButton);
        EXPECT_EQ(cbu->currentIndex(), 0);
        EXPECT_TRUE(child<QFrame>(d, "p2")->isHidden());
        // Clearing cbd hides Memo1; the script then ends without pressing start, so the hook
        // returns whatever result the dialog holds.
        child<QCheckBox>(d, "cbd")->setChecked(false);
        EXPECT_TRUE(child<QPlainTextEdit>(d, "Memo1")->isHidden());
    };
    testsupport::triggerMenu(*window, QStringLiteral("mnuReader"));
    EXPECT_FALSE(QFile::exists(path("stream.~tmp")));
    QFile log(path("pexa_upload.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Even a cancelled run writes the upload log, starting with the finish line.
    EXPECT_TRUE(log.readAll().startsWith("Process finished: "));
}

TEST_F(TransferDialogTest, DatabaseSentFromTheMenuArrivesAfterTheModelQuestion) {
    // The Model3 file is queued for the open-file prompt that mnuLoad1 raises.
    files.push_back(writeFile("menu.zcn", goodFile(core::ReceiverModel::Model3)));
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad1"));
    ASSERT_TRUE(session->isLoaded());
    // A true answer confirms the model question that mnuSave2 asks before sending.
    answers.push_back(true);
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave2"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].text.contains("Make sure your receiver is TQ2S PLUS"));
    // The emulator got exactly one file; its CRC matched and it carried type code 0x02.
    ASSERT_EQ(receiver.received().size(), 1u);
    EXPECT_TRUE(receiver.received()[0].crcMatches);
    EXPECT_EQ(receiver.received()[0].typeCode, 0x02);
    EXPECT_TRUE(QFile::exists(path("pexa_download.log")));
}

TEST(TransferPopup, CountsDownAndClosesOrClosesOnClick) {
    gui::TfmPop pop;
    // A countdown of 2 means the popup hides on the second timer tick.
    pop.DispPop(QStringLiteral("careful"), 2);
    EXPECT_TRUE(pop.isVisible());
    EXPECT_TRUE(pop.TimePop()->isActive());
    // The tick handler is called directly, so the test does not wait on the real timer.
    pop.TimePopTimer();
    EXPECT_TRUE(pop.isVisible());
    pop.TimePopTimer();
    EXPECT_FALSE(pop.isVisible());
    EXPECT_FALSE(pop.TimePop()->isActive());

    // The hidden popup is reused with new text; a click on its label hides it without any tick.
    pop.DispPop(QStringLiteral("again"), 10);
    EXPECT_EQ(pop.lbInfo()->text(), "again");
    QTest::mouseClick(pop.lbInfo(), Qt::LeftButton);
    EXPECT_FALSE(pop.isVisible());
}

// Over a real pseudo-terminal with the emulator program: the one named by ORBEDIT_STBSIM in the environment, else
// the one of this build. With ORBEDIT_SCREENSHOT set, the dialog is saved there as a picture halfway through the file.
TEST_F(TransferDialogTest, ReceiveOverAPseudoTerminal) {
    QString program = qEnvironmentVariable("ORBEDIT_STBSIM");
    if (program.isEmpty()) {
        // With no variable set, the emulator path compiled into this build is used.
        program = QString::fromStdString(ORBEDIT_STBSIM);
    }
    if (!QFileInfo(program).isExecutable()) {
        GTEST_SKIP() << "no receiver emulator at " << program.toStdString();
    }
    QProcess emulator;
    emulator.setProgram(program);
    emulator.setArguments({"--channels", writeFile("served.zcn", served), "--payload", "512", "--reply-delay", "40"});
    emulator.start();
    ASSERT_TRUE(emulator.waitForStarted(5000));
    // Waits until a full line is ready or a 5 s wait yields nothing; the emulator's first line
    // names the pseudo-terminal device.
    while (!emulator.canReadLine() && emulator.waitForReadyRead(5000)) {
    }
    const QString device = QString::fromUtf8(emulator.readLine()).trimmed();
    const QString shot = qEnvironmentVariable("ORBEDIT_SCREENSHOT");
    // Replaces the fixture hook outright, so the dialog uses its own port factory and clock rather
    // than a GatedPort over the in-process receiver.
    user.hooks().dialog = [&](QDialog& d) {
        auto& dialog = static_cast<gui::TfmUpS&>(d);
        dialog.setPortNames([device] { return QStringList{device}; });
        dialog.show();
        dialog.refreshPorts();
        auto* tdu = child<QProgressBar>(dialog, "tdu");
        bool grabbed = false;
        // The picture is taken once, the first time the progress value reaches 50, and only if
        // ORBEDIT_SCREENSHOT is set.
        QObject::connect(tdu, &QProgressBar::valueChanged, &dialog, [&](int v) {
            if (!shot.isEmpty() && !grabbed && v >= 50) {
                grabbed = true;
                dialog.grab().save(shot);
            }
        });
        runTransfer(dialog);
        return dialog.result();
    };
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad2"));
    // The emulator is stopped only after the menu command, and with it the whole transfer, has
    // returned.
    emulator.terminate();
    emulator.waitForFinished(3000);
    ASSERT_TRUE(session->isLoaded());
    EXPECT_EQ(session->mainDb().serviceCount(), 40);
}
