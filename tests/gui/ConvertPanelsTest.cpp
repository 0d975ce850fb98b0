// The clean-up, model conversion and U2C panels in the window, offscreen: the button and the options panel with
// its boxes, the results in the host window with the log saved, the conversion panel without the source's model,
// and the U2C panel converting while its bars follow.
#include "ShellFixture.h"

#include "app/CleanCommands.h"
#include "app/U2cCommands.h"
#include "gui/HostWindow.h"
#include "core/ModelConversion.h"
#include "gui/convert/CleanOptionsPanel.h"
#include "gui/convert/ConvertPanel.h"
#include "gui/convert/ProgressRows.h"
#include "gui/convert/U2cConvertPanel.h"
#include "support/MenuEntries.h"
#include "support/U2cPackageWriter.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace orbedit::testsupport {
namespace {

// Three TV channels and a radio channel without PIDs, a channel without a name, and an empty transponder.
core::ChannelDatabase cleanable() {
    // Model1, 3 satellites, 12 transponders, 40 services. Services 3, 7 and 9 lose both PIDs and
    // 13 gets a blank name, the four the clean-up removes, taking 40 to 36.
    core::ChannelDatabase db = makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 8);
    for (int s : {3, 7, 9}) {
        db.service(s).setVideoPid(0);
        db.service(s).setAudioPid(0);
    }
    db.service(13).setServiceName("  ");
    // 11, 23 and 35 are all the services on transponder 11 (s % 12 == 11 below 40), so moving them
    // to transponder 10 leaves 11 empty.
    for (int s : {11, 23, 35}) {
        db.service(s).setTransponderIndex(10);
    }
    return db;
}

class ConvertPanelsTest : public ShellFixture {
protected:
    // A missing child records a failure but still returns null, so callers that dereference assert
    // on the result first.
    template <typename T> T* child(const char* name) const {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    gui::TForm3& host() { return window->hostWindow(); }
    // On a missing button the ASSERT returns only from this helper; the calling test goes on.
    void click(const char* name) {
        auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(ConvertPanelsTest, CleanUpFromTheButtonToTheSavedLogAndBack) {
    // The file is written from cleanable() and opened at start, so the main database has the 40
    // services.
    const QString file = writeFile(QStringLiteral("main.zcn"), core::ChannelFileWriter::build(cleanable()).bytes);
    ASSERT_TRUE(window->openAtStart(file));
    window->show();
    auto* panel = child<gui::CleanOptionsPanel>("aPanelNet");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());

    // The box states below are those of a fresh showing: the satellite box unticked and disabled,
    // TV and radio ticked.
    click("BtnReset");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(session->cleanCommands().optionsShown());
    EXPECT_TRUE(gui::CleanOptionsPanel::warningText().startsWith(
        QStringLiteral("ATTENTION ! Cette manipulation va rescanner et nettoyer entièrement les données.")));
    struct Box {
        const char* name;
        bool checked;
        bool enabled;
    };
    for (const Box& b : {Box{"cbCleanSat", false, false}, Box{"cbCleanTP", false, true}, Box{"cbCleanTV", true, true},
                         Box{"cbCleanRad", true, true}, Box{"cbCleanData", false, true},
                         Box{"cbCleanLock", false, true}, Box{"cbCleanDup", false, true}}) {
        QCheckBox* box = panel->findChild<QCheckBox*>(QString::fromLatin1(b.name));
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->isChecked(), b.checked) << b.name;
        EXPECT_EQ(box->isEnabled(), b.enabled) << b.name;
    }
    EXPECT_EQ(panel->findChild<QCheckBox*>(QStringLiteral("cbCleanLock"))->toolTip(),
              QStringLiteral("Delete locked channels"));
    // The tick reaches the clean-up options at once, before the run starts.
    QTest::mouseClick(panel->findChild<QCheckBox*>(QStringLiteral("cbCleanTP")), Qt::LeftButton);
    EXPECT_TRUE(session->cleanCommands().options().cbCleanTP);

    answers = {true}; // v_007
    bool inside = false;
    // The queued call runs only once the click below spins an event loop, so inside shows that the
    // results came up in the host window while still within that click; it checks the title and
    // memo, saves the log and closes the host.
    QTimer::singleShot(0, &host(), [&] {
        inside = true;
        EXPECT_EQ(host().windowTitle(), QString::fromStdString(session->messages().text("v_006")));
        auto* memo = child<QPlainTextEdit>("MemoClean");
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->isVisible());
        EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("    1 - Deleting channel [")));
        EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("    Deleting empty transponder ")));
        click("BtnSaveClean");
        click("BtnCloseClean");
    });
    click("BtnStartClean");
    EXPECT_TRUE(inside);
    EXPECT_FALSE(host().isVisible());
    EXPECT_FALSE(panel->isVisible());
    // The single true in answers went to this one question.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, QString::fromStdString(session->messages().text("v_007")));
    // The saved log under Datas matches the log the commands hold, byte for byte.
    QFile log(path(QStringLiteral("Datas/CleanDataBase.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().toStdString(), session->cleanCommands().log().text());
    // Four services went, 3, 7, 9 and 13; the undo at the end brings the 40 back.
    EXPECT_EQ(session->mainDb().serviceCount(), 36);
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuUndo"))->text(), QStringLiteral("Undo Clean-up"));
    EXPECT_FALSE(child<QProgressBar>("pbar")->isVisible());

    // The next showing has the transponder box unticked again.
    click("BtnReset");
    EXPECT_FALSE(panel->findChild<QCheckBox*>(QStringLiteral("cbCleanTP"))->isChecked());
    // Cancel hides the panel and clears optionsShown in the commands.
    click("BtnCancelNet");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(session->cleanCommands().optionsShown());

    testsupport::triggerMenu(*window, QStringLiteral("mnuUndo"));
    EXPECT_EQ(session->mainDb().serviceCount(), 40);
}

TEST_F(ConvertPanelsTest, ConversionPanelOffersTheOtherModelsOnly) {
    const QString source =
        writeFile(QStringLiteral("abc.zcn"),
                  core::ChannelFileWriter::build(makeDatabase(core::ReceiverModel::Model2, 3, 12, 40, 5)).bytes);
    // The listed file is what the menu command opens as its source.
    files = {source};
    window->show();
    bool inside = false;
    QTimer::singleShot(0, &host(), [&] {
        inside = true;
        EXPECT_EQ(host().windowTitle(), QStringLiteral("Conversion Setting"));
        // rgC2 is hidden because the source is already Model2; rgC3 converts to Model3.
        auto* rgC1 = child<QRadioButton>("rgC1");
        auto* rgC2 = child<QRadioButton>("rgC2");
        auto* rgC3 = child<QRadioButton>("rgC3");
        EXPECT_TRUE(rgC1->isVisible());
        EXPECT_FALSE(rgC2->isVisible());
        EXPECT_TRUE(rgC3->isVisible());
        EXPECT_FALSE(rgC1->isChecked() || rgC2->isChecked() || rgC3->isChecked());
        rgC3->click();
        click("BtnApplyConvert");
    });
    testsupport::triggerMenu(*window, QStringLiteral("mnuConvert"));
    EXPECT_TRUE(inside);
    EXPECT_FALSE(host().isVisible());
    EXPECT_EQ(session->mainDb().model(), core::ReceiverModel::Model3);
    EXPECT_EQ(session->mainDb().serviceCount(), 40);
    // The result is saved under Datas as convert_ plus the source name plus .zcn, and the window
    // title starts with it.
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("convert_abc.zcn.zcn")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Datas/convert_abc.zcn.zcn"))));
}

TEST_F(ConvertPanelsTest, TheConversionPanelFollowsTheRunAndEndsOnTheCountsInOneStep) {
    // 3000 services on 30 transponders make a run long enough for its progress to be seen.
    const core::ChannelDatabase source = makeDatabase(core::ReceiverModel::Model2, 3, 30, 3000, 2);
    files = {writeFile(QStringLiteral("abc.zcn"), core::ChannelFileWriter::build(source).bytes)};
    window->show();
    bool eventsRanDuringTheRun = false;
    bool panelShownAtTheEnd = false;
    QString stageAtTheEnd;
    QString channelsAtTheEnd;
    bool barsFull = true;
    // The hook reacts only to the message saying the result is now open, and records the panel,
    // stage label, channel label and the three bars at that moment.
    user.hooks().message = [&](const QString& text, const QString&, app::MessageKind) {
        if (!text.contains(QStringLiteral("now open as"))) {
            return;
        }
        auto* panel = child<gui::ConvertPanel>("PanConvert");
        panelShownAtTheEnd = panel->isVisible();
        stageAtTheEnd = child<QLabel>("lbConvProg")->text();
        channelsAtTheEnd = panel->progress()->label(2)->text();
        for (int i = 0; i < 3; ++i) {
            const QProgressBar* bar = panel->progress()->bar(i);
            // A bar counts as full only with a maximum above 1, so a bar with a trivial range does
            // not pass.
            barsFull = barsFull && bar->maximum() > 1 && bar->value() == bar->maximum();
        }
    };
    QTimer::singleShot(0, &host(), [&] {
        child<QRadioButton>("rgC1")->click();
        // Queued before the click, this inner call fires at the first event processing after the
        // run starts and records whether the apply button is disabled then.
        QTimer::singleShot(0, &host(),
                           [&] { eventsRanDuringTheRun = !child<QPushButton>("BtnApplyConvert")->isEnabled(); });
        click("BtnApplyConvert");
    });
    testsupport::triggerMenu(*window, QStringLiteral("mnuConvert"));
    EXPECT_TRUE(eventsRanDuringTheRun) << "the window's events wait for the conversion to end";
    EXPECT_TRUE(panelShownAtTheEnd) << "the result is told with the panel's final state beside it";
    EXPECT_EQ(stageAtTheEnd, QStringLiteral("Converted: 3 satellites, 30 transponders, 3000 channels"));
    EXPECT_EQ(channelsAtTheEnd, QStringLiteral("Channel 3000"));
    EXPECT_TRUE(barsFull);
    EXPECT_FALSE(host().isVisible());

    // Converted away from the window, taken by the document in one step, as the conversion itself makes it.
    const core::ChannelDatabase expected = core::ModelConversion::convert(source, core::ReceiverModel::Model1).database;
    // The document must equal a direct conversion of the source to Model1, byte for byte in file
    // form.
    EXPECT_EQ(core::ChannelFileWriter::build(session->mainDb()).bytes, core::ChannelFileWriter::build(expected).bytes);
    // The conversion is one history step; undoing it leaves no services and nothing more to undo.
    ASSERT_EQ(session->history().count(), 1);
    session->undo();
    EXPECT_EQ(session->mainDb().serviceCount(), 0);
    EXPECT_FALSE(session->history().canUndo());
}

TEST_F(ConvertPanelsTest, EscOnTheConversionPanelCancelsTheConversion) {
    files = {writeFile(QStringLiteral("abc.zcn"),
                       core::ChannelFileWriter::build(makeDatabase(core::ReceiverModel::Model2, 2, 5, 9, 1)).bytes)};
    window->show();
    bool inside = false;
    QTimer::singleShot(0, &host(), [&] {
        inside = true;
        // Conversion mode is on while the panel waits; Esc then cancels it.
        EXPECT_TRUE(session->conversionMode());
        QTest::keyClick(&host(), Qt::Key_Escape);
    });
    testsupport::triggerMenu(*window, QStringLiteral("mnuConvert"));
    EXPECT_TRUE(inside);
    EXPECT_FALSE(host().isVisible());
    EXPECT_FALSE(session->conversionMode()) << "an update file opened later must not be taken for a source";
    EXPECT_FALSE(session->isLoaded());
}

TEST_F(ConvertPanelsTest, U2cPanelConvertsWhileItsBarsFollow) {
    // The package is built from cleanable(), so its clean-up results show and the converted file
    // keeps 36 of 40 services.
    files = {writeFile(QStringLiteral("pkg.u2c"), u2cPackageFrom(u2cTablesFrom(cleanable())))};
    window->show();
    bool inside = false;
    bool results = false;
    QTimer::singleShot(0, &host(), [&] {
        inside = true;
        EXPECT_EQ(host().windowTitle(), QStringLiteral("U2C Conversion Setting"));
        EXPECT_EQ(child<QGroupBox>("GroupBox4")->title(), QStringLiteral("   U2C Convert to ... "));
        EXPECT_TRUE(child<QRadioButton>("rgu1")->isChecked());
        EXPECT_TRUE(child<QCheckBox>("cbTpConv")->isChecked());
        // Labels show just their prefix before any counts.
        EXPECT_EQ(child<QLabel>("lbu1")->text(), QStringLiteral("Sat "));
        EXPECT_EQ(child<QLabel>("lbu3")->text(), QStringLiteral("Channel "));
        // rgu2 selects the Model2 target, the model the converted database has afterwards.
        child<QRadioButton>("rgu2")->click();
        // The clean-up's results come up once the converted file is open.
        whenHostShows("PanClean", [&] {
            results = true;
            click("BtnCloseClean");
        });
        click("BtnApplyConvertU");
    });
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoadU"));
    EXPECT_TRUE(inside);
    EXPECT_TRUE(results);
    EXPECT_FALSE(host().isVisible());
    EXPECT_EQ(session->mainDb().model(), core::ReceiverModel::Model2);
    EXPECT_EQ(session->mainDb().serviceCount(), 36);
    // The first page of pc1 is current after the load.
    EXPECT_EQ(window->pc1()->currentIndex(), 0);
    auto* u2cPanel = child<gui::U2cConvertPanel>("PanConvertU");
    EXPECT_GT(u2cPanel->bar(2)->value(), 0) << "the channel bar followed the conversion";
    EXPECT_TRUE(u2cPanel->label(2)->text().startsWith(QStringLiteral("Channel ")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Datas/pkg.zcn"))));
}

TEST_F(ConvertPanelsTest, TheU2cPanelKeepsTheWindowDrawnAndEndsOnTheCounts) {
    // A main file is open first, so the converted package lands in the update database, with 3000
    // services.
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("main.zcn"), goodFile())));
    files = {writeFile(QStringLiteral("big.u2c"),
                       u2cPackageFrom(u2cTablesFrom(makeDatabase(core::ReceiverModel::Model1, 3, 30, 3000, 2))))};
    window->show();
    bool timerRanDuringTheRun = false;
    QString stageAtTheEnd;
    QString channelsAtTheEnd;
    bool barsFull = false;
    bool panelShownAtTheEnd = false;
    user.hooks().message = [&](const QString& text, const QString&, app::MessageKind) {
        if (!text.contains(QStringLiteral("big.zcn"))) {
            return;
        }
        auto* panel = child<gui::U2cConvertPanel>("PanConvertU");
        panelShownAtTheEnd = panel->isVisible();
        stageAtTheEnd = child<QLabel>("lbprog")->text();
        channelsAtTheEnd = panel->label(2)->text();
        barsFull = true;
        for (int i = 0; i < 3; ++i) {
            barsFull = barsFull && panel->bar(i)->value() == panel->bar(i)->maximum();
        }
    };
    QTimer::singleShot(0, &host(), [&] {
        // Queued before the click, this records whether the commands' panel state has its buttons
        // disabled when it fires.
        QTimer::singleShot(0, &host(), [&] { timerRanDuringTheRun = !session->u2cCommands().panel().buttonsEnabled; });
        click("BtnApplyConvertU");
    });
    testsupport::triggerMenu(*window, QStringLiteral("mnuConvertU"));
    EXPECT_TRUE(timerRanDuringTheRun) << "the window's events wait for the conversion to end";
    EXPECT_TRUE(panelShownAtTheEnd) << "the result is told with the panel's final state beside it";
    EXPECT_EQ(stageAtTheEnd, QStringLiteral("Converted: 3 satellites, 30 transponders, 3000 channels"));
    EXPECT_EQ(channelsAtTheEnd, QStringLiteral("Channel 3000"));
    EXPECT_TRUE(barsFull);
    EXPECT_EQ(session->updateDb().serviceCount(), 3000);
}

TEST_F(ConvertPanelsTest, TheHostWindowFitsASmallPanelShownAfterALargeOne) {
    window->show();
    QWidget* results = child<QWidget>("PanClean");
    QWidget* convert = child<QWidget>("PanConvert");
    QSize large;
    QSize small;
    // Each ShowInCommon call runs until its host closes, so each queued call records the size and
    // closes; PanClean comes first and must be the larger.
    QTimer::singleShot(0, &host(), [&] {
        large = host().size();
        window->CloseInCommon();
    });
    window->ShowInCommon(results, 0);
    QTimer::singleShot(0, &host(), [&] {
        small = host().size();
        window->CloseInCommon();
    });
    window->ShowInCommon(convert, 0);
    EXPECT_LT(small.height(), large.height());
    EXPECT_LT(small.width(), large.width());
}

TEST_F(ConvertPanelsTest, ADamagedPackageShowsItsMessageAndNoPanel) {
    // 100 bytes of the value 1 make a package the reader rejects; no panel shows, only the message
    // naming the full path.
    files = {writeFile(QStringLiteral("bad.u2c"), std::vector<std::uint8_t>(100, 1))};
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoadU"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("File %1 not found or corrupt").arg(path(QStringLiteral("bad.u2c"))));
    EXPECT_FALSE(host().isVisible());
}

} // namespace
} // namespace orbedit::testsupport
