/*
 * Tests the main window against ShellFixture's scripted user: the menus and their captions,
 * accessible names, the start screen, and opening, saving, closing, undo, recent files, drops and
 * printing. The fixture records each file request, message, question and dialog the window raises,
 * and answers them from queues such as files, answers, modelAnswers and saveChoices. Each test
 * queues its answers, triggers a menu entry, then checks what was asked. Files are built from
 * goodFile() and written into the test folder; kBrokenFiles damages that image to reach each error
 * of the open command. Tests that call startUp switch the window to English; the others keep its
 * French captions.
 */
#include "ShellFixture.h"

#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "gui/HostWindow.h"
#include "gui/SkinManager.h"
#include "gui/views/PrintPanel.h"
#include "support/MenuEntries.h"
#include "support/RecordingObserver.h"
#include "support/ScriptedUser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace orbedit::testsupport {
namespace {

using gui::TfmMain;

class ShellWindowTest : public ShellFixture {
protected:
    QMenu* menuOf(const QString& objectName) const { return window->findChild<QMenu*>(objectName); }
    QLabel* label(const QString& objectName) const { return window->findChild<QLabel*>(objectName); }
    // The Edit menu stays in the menu bar but is hidden until a file is loaded, so the tests
    // compare the visibility of its menu action.
    bool editMenuShown() const { return menuOf(QStringLiteral("Edition1"))->menuAction()->isVisible(); }

    // Opens a file through the "Ouvrir un fichier ZCN..." entry.
    void openThroughMenu(const QString& file) {
        // The queued path answers the open dialog that mnuLoad1 shows.
        files.push_back(file);
        testsupport::triggerMenu(*window, QStringLiteral("mnuLoad1"));
    }
};

// menu and objectName are Qt object names looked up with findChild; caption is the exact action
// text, in UTF-8.
struct Entry {
    const char* menu;
    const char* objectName;
    const char* caption;
};

// The command map with the window's own (French) captions.
const Entry kCommandMap[] = {
    {"mnuFile", "mnuLoad1", "Ouvrir un fichier ZCN..."},
    {"mnuFile", "mnuLoadU", "Ouvrir un fichier U2C"},
    {"mnuFile", "mnuLoad2", "Charger à partir du démodulateur..."},
    {"mnuFile", "mnuConvert", "Charger un fichier ZCN à convertir"},
    {"mnuFile", "mnuSave1", "Sauvegarder dans fichier"},
    {"mnuFile", "mnuSave2", "Sauvegarder dans le démodulateur"},
    {"mnuFile", "mnuQuit", "Quitter PEXA+ ..."},
    {"mnuMAJ", "mnuLoad3", "Ouvrir un fichier ZCN de mise à jour..."},
    {"mnuMAJ", "mnuLoad4", "Charger un fichier MAJ à partir du démodulateur"},
    {"mnuMAJ", "mnuConvertU", "Mettre à jour avec un fichier U2C"},
    {"Edition1", "mnuTab1", " Edition générale "},
    {"Edition1", "mnuTab2", " Edition des Favoris "},
    {"Edition1", "mnuTab3", " Gestion Mises à jour "},
    {"Edition1", "Vider1", "Vider"},
    {"mnuDown", "mnuImportScan", "Importer les transpondeurs d'une table de scan..."},
    {"mnuDown", "mnuLoader", "BulkLoader emulator"},
    {"mnuDown", "mnuReader", "BulkReader emulator"},
    {"ChangerdeSkin1", "Tribute1", "Tribute"},
    {"ChangerdeSkin1", "Orange1", "Orange"},
    {"ChangerdeSkin1", "Azura1", "Azura"},
    {"ChangerdeSkin1", "WinSeven1", "Win Seven"},
    {"ChangerdeSkin1", "VornZux1", "Vorn Zux"},
    {"ChangerdeSkin1", "mnuSkin3", "Autres..."},
    {"mnuTools", "mnuLang", "Language"},
    {"mnuTools", "mnuAbout", "A propos..."},
};

TEST_F(ShellWindowTest, CommandMapHasEveryEntryInItsMenu) {
    const QStringList top = {"Fichiers", "Mises à jour", "Edition", "Extras", "Outils"};
    QStringList titles;
    for (QAction* a : window->menuBar()->actions()) {
        // In Qt text '&' marks the Alt key letter; it is stripped before the titles are compared,
        // and each title must have one.
        titles << QString(a->text()).remove(QLatin1Char('&'));
        EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << "an Alt key for " << a->text().toStdString();
    }
    EXPECT_EQ(titles, top);
    for (const Entry& e : kCommandMap) {
        SCOPED_TRACE(e.objectName);
        QAction* a = testsupport::menuAction(*window, QString::fromLatin1(e.objectName));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        QMenu* menu = menuOf(QString::fromLatin1(e.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(a));
    }
    // An unknown name gives null, so the lookups above cannot pass by returning some default
    // action.
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuNothing")), nullptr);
}

TEST_F(ShellWindowTest, EveryListGridFieldAndBarHasANameForAScreenReader) {
    window->show();
    // A file is opened first so the editing pages and their lists exist before the walk over the
    // widgets.
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("a.zcn"), goodFile())));
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Item views other than headers, line edits and progress bars count as controls; other
        // widgets are skipped.
        const bool control =
            (qobject_cast<QAbstractItemView*>(w) != nullptr && qobject_cast<QHeaderView*>(w) == nullptr) ||
            qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QProgressBar*>(w) != nullptr;
        // The lists that pop up from a combo box are named by the box.
        if (!control || qobject_cast<QComboBox*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            continue;
        }
        // A control counts as named if it has an accessible name or a QLabel whose buddy it is.
        const bool labelled = std::any_of(labels.begin(), labels.end(), [w](QLabel* l) { return l->buddy() == w; });
        if (w->accessibleName().isEmpty() && !labelled) {
            unnamed << w->objectName() + QLatin1Char('(') + QString::fromLatin1(w->metaObject()->className()) +
                           QLatin1Char(')');
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ShellWindowTest, EveryEntryHasACommandAndOneWithoutIsDisabled) {
    for (const Entry& e : kCommandMap) {
        SCOPED_TRACE(e.objectName);
        EXPECT_TRUE(testsupport::menuAction(*window, QString::fromLatin1(e.objectName))->isEnabled());
    }
    QAction* loader = testsupport::menuAction(*window, QStringLiteral("mnuLoader"));
    // A null command disables the entry, and triggering it then does nothing at all, with no
    // message.
    window->setCommand(gui::MenuCommand::Loader, nullptr);
    EXPECT_FALSE(loader->isEnabled());
    messages.clear();
    window->trigger(gui::MenuCommand::Loader);
    EXPECT_TRUE(messages.empty());
    int runs = 0;
    // Installing a function enables the entry again, and triggering it runs that function once.
    window->setCommand(gui::MenuCommand::Loader, [&runs] { ++runs; });
    EXPECT_TRUE(loader->isEnabled());
    loader->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ShellWindowTest, WindowStructureForTheOtherSubsystems) {
    EXPECT_EQ(window->objectName(), QStringLiteral("fmMain"));
    // Three tab pages, each reached by tabPage(1..3) and laid out with a vertical box; 0 and 4 are
    // out of range and give null.
    ASSERT_EQ(window->pc1()->count(), 3);
    for (int n = 1; n <= 3; ++n) {
        QWidget* page = window->tabPage(n);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QStringLiteral("Tab%1").arg(n));
        EXPECT_EQ(window->pc1()->widget(n - 1), page);
        EXPECT_NE(qobject_cast<QVBoxLayout*>(page->layout()), nullptr);
    }
    EXPECT_EQ(window->tabPage(0), nullptr);
    EXPECT_EQ(window->tabPage(4), nullptr);
    EXPECT_EQ(window->pc1()->tabText(0), QStringLiteral(" Edition générale "));
    EXPECT_EQ(window->pc1()->tabText(1), QStringLiteral(" Edition des Favoris "));
    EXPECT_EQ(window->pc1()->tabText(2), QStringLiteral(" Gestion Mises à jour "));
    ASSERT_NE(window->tab2Splitter(), nullptr);
    EXPECT_EQ(window->tab2Splitter()->objectName(), QStringLiteral("Tab2Splitter"));
    EXPECT_EQ(window->tab2Splitter()->orientation(), Qt::Horizontal);
    EXPECT_TRUE(window->tabPage(2)->isAncestorOf(window->tab2Splitter()));
    EXPECT_EQ(window->tab4()->objectName(), QStringLiteral("Tab4"));
    EXPECT_EQ(window->tab5()->objectName(), QStringLiteral("Tab5"));
    // The window refers to the fixture's own session and user objects, compared by address.
    EXPECT_EQ(&window->session(), session.get());
    EXPECT_EQ(&window->user(), &user);
}

TEST_F(ShellWindowTest, StartScreenUntilAFileIsLoaded) {
    window->show();
    EXPECT_FALSE(window->pc1()->isVisible());
    EXPECT_FALSE(label(QStringLiteral("Path"))->isVisible());
    EXPECT_FALSE(editMenuShown());
    QLabel* lbFX = label(QStringLiteral("lbFX"));
    ASSERT_NE(lbFX, nullptr);
    EXPECT_TRUE(lbFX->isVisible());
    // The date is formatted with the C locale, so the month name does not depend on the machine's
    // language.
    EXPECT_EQ(lbFX->text(), QStringLiteral("VORN Orbedit Plus - v3.00 - Today is ") +
                                QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy")));
    EXPECT_EQ(window->statusText(), QStringLiteral("   Idle"));
    // "[*]" is Qt's placeholder for the modified mark; it shows only while isWindowModified is
    // true.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("V.O.R.N ZUX Plus - v3.00[*]"));
}

TEST_F(ShellWindowTest, FirstStartInAnEmptyFolder) {
    window->startUp();
    EXPECT_TRUE(QDir(path(QStringLiteral("Lang"))).exists());
    EXPECT_TRUE(QDir(path(QStringLiteral("Datas"))).exists());
    EXPECT_FALSE(QDir(path(QStringLiteral("Skins"))).exists());
    // startUp writes the default English language file into Lang and loads it, which is why the
    // captions below are English.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Lang/English.xml"))));
    // The window speaks English after the default file.
    EXPECT_EQ(menuOf(QStringLiteral("mnuFile"))->title(), QStringLiteral("&Files"));
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuLoad1"))->text(), QStringLiteral("Open a ZCN File"));
    EXPECT_EQ(window->pc1()->tabText(1), QStringLiteral(" Favourites editing "));
    // After translation each Edition entry mnuTabN has the same text as tab N-1.
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuTab%1").arg(t))->text(),
                  window->pc1()->tabText(t - 1));
    }
    EXPECT_EQ(session->messages().text("v_001"), "WARNING! A file is already loaded into memory. Continue anyway? ");
    EXPECT_EQ(session->messages().labelCaption("opd1_1"), "Channel Files");
    // Tribute, exactly one skin entry checked.
    EXPECT_EQ(window->skins().index(), 0);
    int checked = 0;
    for (QAction* a : menuOf(QStringLiteral("ChangerdeSkin1"))->actions()) {
        checked += a->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(testsupport::menuAction(*window, QStringLiteral("Tribute1"))->isChecked());
    // Settings are written only by the skin and language commands.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Pexa.ini"))));
}

TEST_F(ShellWindowTest, OpeningAGoodFileShowsTheEditingPages) {
    window->startUp();
    window->show();
    // The observer attaches before the open so it sees the Reload that the load causes.
    testsupport::RecordingObserver events(*session);
    const QString file = writeFile(QStringLiteral("good.zcn"), goodFile());
    openThroughMenu(file);

    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].filter, "Channel Files (*.zcn)|*.ZCN");
    EXPECT_EQ(fileRequests[0].title, "Open ZCN Files");
    // The open dialog starts in the Datas folder that startUp created.
    EXPECT_EQ(fileRequests[0].initialFolder, path(QStringLiteral("Datas")).toStdString());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("good.zcn[*] - V.O.R.N ZUX+ v3.00 - Detected Model:  LUMEN/LUMEN E/TQ3S2"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->pc1()->isVisible());
    // After a load the favourites page, index 1, is the current tab.
    EXPECT_EQ(window->pc1()->currentIndex(), 1);
    EXPECT_TRUE(label(QStringLiteral("Path"))->isVisible());
    EXPECT_EQ(label(QStringLiteral("Path"))->text(), QStringLiteral("Source File: ") + file);
    EXPECT_TRUE(editMenuShown());
    EXPECT_FALSE(label(QStringLiteral("lbFX"))->isVisible());
    EXPECT_TRUE(events.saw(app::SessionChange::Kind::Reload));
    // goodFile() holds 40 services, the same count the path-label test lists.
    EXPECT_EQ(session->mainDb().serviceCount(), 40);
}

// damage edits the bytes of goodFile() in place; text and title are the message box the open must
// show.
struct BrokenFile {
    const char* name;
    const char* fileName;
    void (*damage)(std::vector<std::uint8_t>&);
    const char* text;
    const char* title;
};

// Each case breaks one check, named by the case. The extension case leaves the bytes alone and
// fails on the name alone.
const BrokenFile kBrokenFiles[] = {
    {"extension", "list.txt", [](std::vector<std::uint8_t>&) {}, "Erreur[0] : Mauvais format de fichier. ",
     "Erreur Fichier"},
    {"magic", "magic.zcn", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; },
     "Erreur[2] : Mauvais format de fichier...!", "Erreur Fichier"},
    {"section name", "name.zcn", [](std::vector<std::uint8_t>& b) { b[32] = 'X'; },
     "Erreur[3] : Mauvais format de fichier... !", "Erreur Fichier"},
    {"file CRC", "crc.zcn", [](std::vector<std::uint8_t>& b) { b[b.size() - 1] ^= 0xFF; },
     "Erreur[4] : Mauvais CRC. Fichier corrompu!", "Erreur CRC"},
    {"config signature", "cfg.zcn",
     [](std::vector<std::uint8_t>& b) {
         b[64] = 'X';
         // The file is resealed after the edit so the file CRC check passes and the open reaches
         // the config check.
         resealFile(b);
     },
     "Erreur: Fichier corrompu ou incompatible.", "Erreur Config"},
};

TEST_F(ShellWindowTest, EachBrokenFileShowsItsOwnMessage) {
    window->show();
    for (const BrokenFile& c : kBrokenFiles) {
        SCOPED_TRACE(c.name);
        messages.clear();
        std::vector<std::uint8_t> bytes = goodFile();
        c.damage(bytes);
        openThroughMenu(writeFile(QString::fromLatin1(c.fileName), bytes));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages[0].title, QString::fromUtf8(c.title));
        // A failed open must leave the start screen: no pages and no Edit menu.
        EXPECT_FALSE(window->pc1()->isVisible());
        EXPECT_FALSE(editMenuShown());
    }
    messages.clear();
    // A path that does not exist fails when the file is opened, with its own error and title, not
    // with a format error.
    openThroughMenu(path(QStringLiteral("missing.zcn")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Erreur[1] : Ne peut ouvrir le fichier ZCN.\n"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Erreur fichier"));
}

TEST_F(ShellWindowTest, ModelDialogWhenNoModelFits) {
    std::vector<std::uint8_t> bytes = goodFile();
    bytes[64 + 8 + 3] ^= 0x5A; // inside the config block: its CRC no longer matches any model
    resealFile(bytes);
    const QString file = writeFile(QStringLiteral("nomodel.zcn"), bytes);

    openThroughMenu(file);
    // With no model answer queued, the first attempt shows the model dialog once and the open
    // fails with the config error.
    EXPECT_EQ(modelDialogs, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Erreur Config"));
    EXPECT_FALSE(session->isLoaded());

    messages.clear();
    modelAnswers.push_back(6);
    // With an answer queued, the second model dialog picks a model, so the file loads as Model1
    // and no message is shown.
    openThroughMenu(file);
    EXPECT_EQ(modelDialogs, 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(session->isLoaded());
    EXPECT_EQ(session->mainDb().model(), core::ReceiverModel::Model1);
}

TEST_F(ShellWindowTest, AnsweringNoToTheLoadedFileQuestionKeepsTheFile) {
    window->startUp();
    const QString first = writeFile(QStringLiteral("first.zcn"), goodFile());
    openThroughMenu(first);
    ASSERT_TRUE(session->isLoaded());
    // false answers the already-loaded question with No.
    answers.push_back(false);
    openThroughMenu(writeFile(QStringLiteral("second.zcn"), goodFile(core::ReceiverModel::Model2)));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text.toStdString(), session->messages().text("v_001"));
    EXPECT_TRUE(session->isLoaded());
    EXPECT_EQ(label(QStringLiteral("Path"))->text(), QStringLiteral("Source File: ") + first);
    EXPECT_EQ(session->mainDb().model(), core::ReceiverModel::Model1);
}

TEST_F(ShellWindowTest, SavingWritesAFileThatReadsBackIdentically) {
    window->startUp();
    const QString source = writeFile(QStringLiteral("source.zcn"), goodFile());
    openThroughMenu(source);
    ASSERT_TRUE(session->isLoaded());

    fileRequests.clear();
    messages.clear();
    // The save dialog is answered with this path, which matches the name it proposes: ZUX_ plus
    // the source name, in Datas.
    const QString target = path(QStringLiteral("Datas/ZUX_source.zcn"));
    files.push_back(target);
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave1"));
    ASSERT_EQ(fileRequests.size(), 1u);
    const app::FileDialogRequest& r = fileRequests[0];
    EXPECT_EQ(r.filter, "VORN Channel Files (*.zcn)|*.ZCN");
    EXPECT_EQ(r.title, "PEXA+ 2.03 - Save File...");
    EXPECT_EQ(r.fileName, "ZUX_source.zcn");
    EXPECT_EQ(r.defaultSuffix, "zcn");
    EXPECT_EQ(r.filterIndex, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("ZUX_source.zcn: Your file was successfully created."));
    EXPECT_EQ(window->statusText(), QStringLiteral("Idle"));

    // A separate ScriptedUser and session reopen the saved file with OpenClick, which takes its
    // path from openFiles. The comparison therefore covers both writing and reading.
    ScriptedUser reader;
    reader.openFiles.push_back(target.toStdString());
    app::EditorSession again(reader, app::AppFolders::under(dir.path().toStdString()));
    ASSERT_TRUE(again.OpenClick(app::Sender::MenuEntry));
    const core::ChannelDatabase& a = session->mainDb();
    const core::ChannelDatabase& b = again.mainDb();
    EXPECT_EQ(a.model(), b.model());
    ASSERT_EQ(a.transponderCount(), b.transponderCount());
    ASSERT_EQ(a.serviceCount(), b.serviceCount());
    for (int t = 0; t < a.transponderCount(); ++t) {
        EXPECT_EQ(a.transponder(t), b.transponder(t));
    }
    for (int s = 0; s < a.serviceCount(); ++s) {
        EXPECT_EQ(a.service(s), b.service(s));
    }
    // Beyond the records, the config block must match byte for byte.
    EXPECT_TRUE(std::ranges::equal(a.configOf().bytes(), b.configOf().bytes()));
}

TEST_F(ShellWindowTest, SavingWithNothingLoadedOnlyWarns) {
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave1"));
    // With nothing loaded, no save dialog opens; the only output is the v_004 message.
    EXPECT_EQ(saveDialogs, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(), session->messages().text("v_004"));
}

TEST_F(ShellWindowTest, CancellingTheSaveDialogLeavesIdle) {
    openThroughMenu(writeFile(QStringLiteral("a.zcn"), goodFile()));
    // nullopt answers the save dialog as cancelled.
    files.push_back(std::nullopt);
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave1"));
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(window->statusText(), QStringLiteral("Idle"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Datas/ZUX_a.zcn"))));
}

TEST_F(ShellWindowTest, SavingUnderANewNameShowsTheSavedFileFromThenOn) {
    window->startUp();
    const QString original = writeFile(QStringLiteral("a.zcn"), goodFile());
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray originalBytes = bytesOf(original);
    openThroughMenu(original);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    // Vider is an edit, so the window is marked modified before the save.
    testsupport::triggerMenu(*window, QStringLiteral("Vider1"));
    ASSERT_TRUE(window->isWindowModified());

    const QString saved = path(QStringLiteral("out/b.zcn"));
    files = {saved};
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave1"));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("b.zcn[*] - ")));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(label(QStringLiteral("Path"))->text(), QStringLiteral("Source File: ") + saved);
    // Saving under a new name leaves the file that was opened unchanged.
    EXPECT_EQ(bytesOf(original), originalBytes);
    gui::ShellSettings stored(path(QStringLiteral("Pexa.ini")));
    stored.read();
    // Recent files list the saved path first, then the one opened before it.
    EXPECT_EQ(stored.recentFiles(), (QStringList{saved, original}));

    // The modified mark counts from the saved file; the next save starts where it went, under its name.
    testsupport::triggerMenu(*window, QStringLiteral("mnuUndo"));
    EXPECT_TRUE(window->isWindowModified());
    fileRequests.clear();
    files = {std::nullopt};
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave1"));
    ASSERT_EQ(fileRequests.size(), 1u);
    // The next save dialog starts in the folder of the last save (with a trailing slash) and
    // proposes that file's name.
    EXPECT_EQ(fileRequests[0].initialFolder, path(QStringLiteral("out/")).toStdString());
    EXPECT_EQ(fileRequests[0].fileName, "b.zcn");
}

TEST_F(ShellWindowTest, AConversionsEmptyTargetIsNoRecentFile) {
    window->startUp();
    const QString source = writeFile(QStringLiteral("src.zcn"), goodFile(core::ReceiverModel::Model2));
    files = {source};
    // The convert command opens a dialog that runs its own event loop, so singleShot(0) queues the
    // clicks to run inside it: pick rgC1, then apply.
    QTimer::singleShot(0, &window->hostWindow(), [&] {
        window->findChild<QAbstractButton*>(QStringLiteral("rgC1"))->click();
        window->findChild<QAbstractButton*>(QStringLiteral("BtnApplyConvert"))->click();
    });
    testsupport::triggerMenu(*window, QStringLiteral("mnuConvert"));
    ASSERT_EQ(session->mainDb().model(), core::ReceiverModel::Model1);
    // The converted database is named from its source, but its target is empty, so no recent entry
    // is added until it is saved.
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("convert_src.zcn.zcn")));
    gui::ShellSettings stored(path(QStringLiteral("Pexa.ini")));
    stored.read();
    EXPECT_TRUE(stored.recentFiles().isEmpty()) << stored.recentFiles().join(QLatin1Char(' ')).toStdString();

    const QString saved = path(QStringLiteral("converted.zcn"));
    files = {saved};
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave1"));
    stored.read();
    // Only the saved file becomes a recent entry, so the list holds just that one path.
    EXPECT_EQ(stored.recentFiles(), QStringList{saved});
}

TEST_F(ShellWindowTest, ClosingAsksAndNoKeepsTheProgramRunning) {
    window->show();
    openThroughMenu(writeFile(QStringLiteral("a.zcn"), goodFile()));
    answers.push_back(false);
    // close() returns false when the question is answered No, and the loaded data stays.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, QStringLiteral("VORN Orbedit +. Release 3.00"));
    EXPECT_EQ(session->mainDb().serviceCount(), 40);

    answers.push_back(true);
    // mnuQuit asks the same question; this time Yes closes and hides the window.
    testsupport::triggerMenu(*window, QStringLiteral("mnuQuit"));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellWindowTest, ClickOnThePathLabelDescribesTheDatabase) {
    window->show();
    openThroughMenu(writeFile(QStringLiteral("a.zcn"), goodFile()));
    QTest::mouseClick(label(QStringLiteral("Path")), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    // The message puts CRLF between five lines: three counts, then the language and skins folders.
    const QStringList lines = messages[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Nombre de satellites    : 3"));
    EXPECT_EQ(lines[1], QStringLiteral("Nombre de transpondeurs : 12"));
    EXPECT_EQ(lines[2], QStringLiteral("Nombre de services      : 40"));
    EXPECT_EQ(lines[3], QStringLiteral("Path Language           : ") + path(QStringLiteral("Lang")));
    EXPECT_EQ(lines[4], QStringLiteral("Path skins              : ") + path(QStringLiteral("Skins")));
}

TEST_F(ShellWindowTest, EditionMenuSwitchesTabsAndEmptiesTheDatabase) {
    window->show();
    openThroughMenu(writeFile(QStringLiteral("a.zcn"), goodFile()));
    QSignalSpy changed(window->pc1(), &QTabWidget::currentChanged);
    testsupport::menuAction(*window, QStringLiteral("mnuTab3"))->trigger();
    EXPECT_EQ(window->pc1()->currentIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
    // Choosing the tab that is already current emits no second currentChanged.
    testsupport::menuAction(*window, QStringLiteral("mnuTab3"))->trigger();
    EXPECT_EQ(changed.count(), 1);

    testsupport::RecordingObserver events(*session);
    testsupport::menuAction(*window, QStringLiteral("Vider1"))->trigger();
    EXPECT_EQ(session->mainDb().satelliteCount(), 0);
    EXPECT_EQ(session->mainDb().transponderCount(), 0);
    EXPECT_EQ(session->mainDb().serviceCount(), 0);
    EXPECT_TRUE(events.saw(app::SessionChange::Kind::Services));
    EXPECT_FALSE(events.saw(app::SessionChange::Kind::Reload)) << "an edit, not a new file";
    // "Vider" is a step the user can take back.
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuUndo"))->text(),
              QStringLiteral("Undo Empty database"));
    testsupport::menuAction(*window, QStringLiteral("mnuUndo"))->trigger();
    EXPECT_EQ(session->mainDb().serviceCount(), 40);
    // Undoing back to the state that was loaded clears the modified mark.
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(ShellWindowTest, HintsShowInTheStatusBarOnOneLine) {
    window->setStatusText(QStringLiteral("Config CRC: OK"));
    QStatusTipEvent tip(QStringLiteral("first line\r\nsecond line"));
    QCoreApplication::sendEvent(window.get(), &tip);
    // The CRLF in the hint becomes one space, so the status bar shows a single line.
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("first line second line"));
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(window.get(), &none);
    // An empty tip brings back the status text that was set before it.
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Config CRC: OK"));
}

TEST_F(ShellWindowTest, AboutBoxIsShownModally) {
    testsupport::triggerMenu(*window, QStringLiteral("mnuAbout"));
    ASSERT_EQ(dialogs.size(), 1u);
    // The fixture records each modal dialog by its title.
    EXPECT_EQ(dialogs[0], QStringLiteral("About PEXA Plus 3.00"));
}

TEST_F(ShellWindowTest, OpenAtStartTakesTheFileWithoutADialog) {
    const QString file = writeFile(QStringLiteral("start.zcn"), goodFile(core::ReceiverModel::Model3));
    EXPECT_TRUE(window->openAtStart(file));
    EXPECT_EQ(openDialogs, 0);
    EXPECT_TRUE(session->isLoaded());
    // An open at start sets skipModelWarning, unlike an open from the menu.
    EXPECT_TRUE(session->transfer().skipModelWarning);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("start.zcn[*] - V.O.R.N ZUX+ v3.00 - Modèle detecté:  TQ2S PLUS"));
    // The next menu load shows its dialog again.
    files.push_back(std::nullopt);
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad1"));
    EXPECT_EQ(openDialogs, 1);
}

TEST_F(ShellWindowTest, UndoRedoFromTheEditMenuAndItsKeysWithTheModifiedMark) {
    window->startUp();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    openThroughMenu(writeFile(QStringLiteral("fav.zcn"), goodFile()));
    QAction* undo = testsupport::menuAction(*window, QStringLiteral("mnuUndo"));
    QAction* redo = testsupport::menuAction(*window, QStringLiteral("mnuRedo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Undo uses the platform's standard key sequence; Ctrl+Y is one of the redo shortcuts.
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));

    const auto rows = session->favourites().grid(0).rowsAt({0});
    // The row move goes through the favourites command layer, so it is recorded as the undoable
    // step "Move channel".
    session->favouriteCommands().dropRows(favourites::grid::kFavList1 + 1, -1, rows, favourites::grid::kFavList1, {0},
                                          true);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Move channel"));

    // Ctrl+Z sent to the window reaches the undo shortcut: the grid returns to its first rows and
    // the modified mark clears.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(session->favourites().grid(0).rowsAt({0}), rows);
    EXPECT_EQ(redo->text(), QStringLiteral("Redo Move channel"));
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_FALSE(redo->isEnabled());

    // Closing with changes: Save / Discard / Cancel instead of the usual question.
    saveChoices = {app::SaveChoice::Cancel};
    // With Cancel queued the window stays open, and the plain close question is not asked.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(saveQuestions.size(), 1u);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(saveQuestions[0].text.toStdString(),
              session->messages().text("unsaved_close") + "\n\n" + session->messages().text("unsaved_question"));
    saveChoices = {app::SaveChoice::Discard};
    // Discard lets the window close without saving.
    EXPECT_TRUE(window->close());
}

TEST_F(ShellWindowTest, RecentFilesNewestFirstAtMostEightAndGoneOnesDropped) {
    window->startUp();
    QStringList opened;
    // Nine files are opened, each put at the front of opened; from the second one on, the
    // already-loaded question needs a Yes.
    for (int i = 0; i < 9; ++i) {
        opened.prepend(writeFile(QStringLiteral("f%1.zcn").arg(i), goodFile()));
        if (i > 0) {
            answers.push_back(true); // "a file is already loaded"
        }
        openThroughMenu(opened.front());
    }
    // The list keeps at most eight files, so the oldest, f0, falls off.
    opened.removeLast();
    gui::ShellSettings stored(path(QStringLiteral("Pexa.ini")));
    stored.read();
    EXPECT_EQ(stored.recentFiles(), opened);
    const QMenu* recent = menuOf(QStringLiteral("mnuRecent"));
    ASSERT_EQ(recent->actions().size(), 8);
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 f8.zcn"));
    EXPECT_EQ(recent->actions()[7]->text(), QStringLiteral("&8 f1.zcn"));

    // Reopening one brings it to the top; one that went away is said and dropped.
    answers.push_back(true);
    // Entry 2 is f6 (after f8 and f7), and reopening it moves it to the top.
    recent->actions()[2]->trigger();
    EXPECT_EQ(session->loadedFile().path.filename(), "f6.zcn");
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 f6.zcn"));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("f5.zcn"))));
    messages.clear();
    // After that move the order is f6, f8, f7, f5, so f5 is now the fourth entry.
    ASSERT_EQ(recent->actions()[3]->text(), QStringLiteral("&4 f5.zcn"));
    // The file is gone, so the entry shows a message naming it, leaves f6 loaded and is removed
    // from both the menu and the settings, leaving seven entries.
    recent->actions()[3]->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("f5.zcn")));
    EXPECT_EQ(session->loadedFile().path.filename(), "f6.zcn");
    EXPECT_EQ(recent->actions().size(), 7);
    stored.read();
    EXPECT_FALSE(stored.recentFiles().contains(path(QStringLiteral("f5.zcn"))));
}

TEST_F(ShellWindowTest, AChannelFileDroppedOnTheWindowOpensAndOtherDropsAreRefused) {
    window->startUp();
    window->show();
    // The drop sends a drag-enter, and a drop only if the enter was accepted; it returns whether
    // the enter was accepted.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        if (enter.isAccepted()) {
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &dropped);
            QApplication::processEvents();
        }
        return enter.isAccepted();
    };
    const QString good = writeFile(QStringLiteral("dropped.zcn"), goodFile());
    const QString other = writeFile(QStringLiteral("notes.txt"), goodFile());
    // Refused: a name without .zcn, two files at once, and a URL that is not a local file; none of
    // them loads anything.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(good), QUrl::fromLocalFile(good)}));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.com/dropped.zcn"))}));
    EXPECT_FALSE(session->isLoaded());
    EXPECT_TRUE(drop({QUrl::fromLocalFile(good)}));
    EXPECT_TRUE(session->isLoaded());
    EXPECT_EQ(session->loadedFile().path.filename(), "dropped.zcn");
    // A dropped file opens without the file dialog.
    EXPECT_EQ(openDialogs, 0);
}

TEST_F(ShellWindowTest, PrintedFavouritesPagesAreHeadedWithTheListsTitle) {
    core::ChannelDatabase db = makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 5);
    db.favourites(0).setTitle("Cin\xe9ma"); // Windows-1252 in the file
    db.favourites(1).setTitle("");
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("titled.zcn"), core::ChannelFileWriter::build(db).bytes)));
    const gui::PrintPanel* print = window->findChild<gui::PrintPanel*>();
    ASSERT_NE(print, nullptr);
    // Pages 2 and 3 print favourites lists 0 and 1; page 0 is the TV list, with its fixed name.
    EXPECT_EQ(print->pageTitle(2), QStringLiteral("Cin\u00e9ma"));
    EXPECT_EQ(print->pageTitle(3), QStringLiteral("Favori 2")); // a list without a title keeps the entry's name
    EXPECT_EQ(print->pageTitle(0), QStringLiteral("Liste TV"));
}

} // namespace
} // namespace orbedit::testsupport
