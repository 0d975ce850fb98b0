/*
 * Tests the skin layer: the five built-in looks, applying a skin to the whole application, parsing
 * skin files into palette, list colours and style sheet, and the check that refuses style sheets
 * naming files Qt could block on. The menu tests drive the window through ShellFixture. A skin
 * entry calls SkinManager::apply, a successful choice is written to Pexa.ini through
 * ShellSettings, and a refused file leaves the previous skin checked with nothing stored. Tests
 * that change the look end with apply(0), because the style sheet and palette are set on the
 * application and would otherwise carry into later tests.
 */
#include "ShellFixture.h"
#include "support/MenuEntries.h"

#include "gui/SkinFileReader.h"
#include "gui/SkinManager.h"
#include "gui/views/BrowseListWidget.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <optional>

namespace orbedit::testsupport {
namespace {

using gui::SkinManager;

// Each built-in skin must have a palette, a style sheet and valid list colours, and each look must
// be distinct from the others.
TEST(ShellSkins, FiveBuiltInLooksOneOfThemDark) {
    EXPECT_EQ(SkinManager::builtInNames(), (QStringList{"Tribute", "Orange", "Azura", "Win Seven", "Vorn Zux"}));
    QList<gui::ListColours> colours;
    int dark = 0;
    for (int i = 0; i < 5; ++i) {
        const gui::Skin s = SkinManager::builtIn(i);
        ASSERT_TRUE(s.palette.has_value());
        EXPECT_FALSE(s.styleSheet.isEmpty());
        EXPECT_TRUE(s.lists.fill.isValid() && s.lists.gradientEnd.isValid() && s.lists.font.isValid());
        // Each skin's list colours are compared with every earlier skin's before being added, so
        // all five ListColours values end up pairwise different.
        EXPECT_FALSE(colours.contains(s.lists)) << i;
        colours << s.lists;
        // A window colour with lightness under 100 counts as dark; the total must be exactly one,
        // and the check after the loop pins it to index 4.
        dark += s.palette->color(QPalette::Window).lightness() < 100 ? 1 : 0;
    }
    EXPECT_EQ(dark, 1);
    EXPECT_LT(SkinManager::builtIn(4).palette->color(QPalette::Window).lightness(), 100);
}

TEST(ShellSkins, ApplyingSetsTheApplicationLookAndTellsTheLists) {
    SkinManager skins;
    // The spy counts skinChanged signals, so a refused apply can be shown to emit nothing.
    QSignalSpy changed(&skins, &SkinManager::skinChanged);
    ASSERT_TRUE(skins.apply(2));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(skins.index(), 2);
    // Applying a skin copies its list colours into the manager and sets the application's style
    // sheet and palette, which the next two checks compare against the built-in values.
    EXPECT_EQ(skins.listColours(), SkinManager::builtIn(2).lists);
    EXPECT_EQ(qApp->styleSheet(), SkinManager::builtIn(2).styleSheet);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              SkinManager::builtIn(2).palette->color(QPalette::Window));

    // Index 6 is past the five built-ins and the file skin, and index 5 needs a readable file.
    // Both calls return false and leave the index and the signal count as they were.
    EXPECT_FALSE(skins.apply(6));
    EXPECT_FALSE(skins.apply(5, QStringLiteral("/nonexistent/skin.skn")));
    EXPECT_EQ(skins.index(), 2);
    EXPECT_EQ(changed.count(), 1);
    // Restores the default so the application-wide sheet and palette do not reach later tests.
    skins.apply(0);
}

TEST(ShellSkins, SkinFileSections) {
    // Text without any section header is taken whole as the style sheet, with no palette and the
    // list colours of built-in skin 0.
    const gui::Skin plain = SkinManager::parseSkinText(QStringLiteral("QWidget { color: red; }"), QStringLiteral("p"));
    EXPECT_EQ(plain.styleSheet, QStringLiteral("QWidget { color: red; }"));
    EXPECT_FALSE(plain.palette.has_value());
    EXPECT_EQ(plain.lists, SkinManager::builtIn(0).lists);

    // Key names match regardless of case ("text" sets Text) and spaces around '=' are allowed. The
    // line with an unknown role and the line with an unreadable colour must not stop the rest from
    // parsing.
    const gui::Skin full = SkinManager::parseSkinText(QStringLiteral("; a comment\n"
                                                                     "[Palette]\n"
                                                                     "Window=#102030\n"
                                                                     "text = #eeeeee\n"
                                                                     "Bogus=#123456\n"
                                                                     "Base=not-a-colour\n"
                                                                     "[Lists]\n"
                                                                     "Fill=#010203\n"
                                                                     "Font=#0a0b0c\n"
                                                                     "[StyleSheet]\n"
                                                                     "QPushButton[flat=\"true\"] { border: 0; }\n"),
                                                      QStringLiteral("f"));
    ASSERT_TRUE(full.palette.has_value());
    EXPECT_EQ(full.palette->color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(full.palette->color(QPalette::Text), QColor(0xee, 0xee, 0xee));
    EXPECT_EQ(full.lists.fill, QColor(1, 2, 3));
    EXPECT_EQ(full.lists.font, QColor(10, 11, 12));
    // Left out: follows the palette.
    EXPECT_EQ(full.lists.gradientEnd, full.palette->color(QPalette::AlternateBase));
    EXPECT_TRUE(full.styleSheet.contains(QStringLiteral("QPushButton[flat=\"true\"]")));

    // A value broken by a Unicode blank (NEL, no-break space) is no colour line; one ended by it is.
    const gui::SkinFileText blanks = gui::SkinFileReader::parse(QStringLiteral("[Palette]\n"
                                                                               "Window=#24\u0085282e\n"
                                                                               "Base=#24\u00a0282e\n"
                                                                               "Text=#e3e6ea\u00a0\n"));
    // Window and Base are dropped because the blank sits inside their value, and Text is kept with
    // its trailing no-break space trimmed, leaving exactly one name and value pair.
    ASSERT_EQ(blanks.palette.size(), 1);
    EXPECT_EQ(blanks.palette.front(), qMakePair(QStringLiteral("Text"), QStringLiteral("#e3e6ea")));
}

// Fixture for tests that drive the skin menu of the main window, with helpers to count checked
// skin entries and to read back what the window stored.
class ShellSkinMenuTest : public ShellFixture {
protected:
    // Counts the checked actions in the skin menu; after any choice, accepted or refused, the
    // tests expect exactly 1.
    int checkedCount() const {
        int n = 0;
        for (QAction* a : window->findChild<QMenu*>(QStringLiteral("ChangerdeSkin1"))->actions()) {
            n += a->isChecked() ? 1 : 0;
        }
        return n;
    }
    // Reads Pexa.ini from the test folder into a fresh ShellSettings, so each call sees what is on
    // disk at that moment, not the window's settings in memory.
    gui::ShellSettings stored() const {
        gui::ShellSettings s(path(QStringLiteral("Pexa.ini")));
        s.read();
        return s;
    }
};

// Qt opens what url() names while it applies a sheet, on the window's thread: only small regular files (and the
// program's resources) may be named, checked before the skin is taken.
TEST(ShellSkins, StyleSheetsNameOnlySmallRegularFilesOrResources) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QFile picture(at("picture.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("not decoded here");
    picture.close();
    QFile big(at("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over kMaxImageSize, so this file reaches the size limit while picture.png stays
    // under it.
    ASSERT_TRUE(big.resize(static_cast<qint64>(SkinManager::kMaxImageSize) + 1));
    big.close();
    // mkfifo makes a named pipe; opening it for reading waits for a writer, which is the hang this
    // check has to keep out of Qt.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A link with an image-like name that points at the pipe: the check must judge what the link
    // leads to, not its suffix.
    QFile::link(at("pipe"), at("link.png"));
    const auto rule = [](const QString& url) { return QStringLiteral("QWidget { background-image: %1; }").arg(url); };
    QString many;
    // The loop runs kMaxUrls + 1 times because of <=, so the sheet names one file more than
    // allowed; the refusal expected below says "more than 64 files".
    for (int i = 0; i <= SkinManager::kMaxUrls; ++i) {
        many += rule(QStringLiteral("url(%1)").arg(at("picture.png")));
    }
    const struct {
        QString sheet;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {rule(QStringLiteral("url(%1)").arg(at("picture.png"))), nullptr},
        {rule(QStringLiteral("URL( \"%1\" )").arg(at("picture.png"))), nullptr},
        {rule(QStringLiteral("url(:/orbedit/English.xml)")), nullptr},
        {rule(QStringLiteral("url(%1)").arg(at("pipe"))), "not a regular file"},
        {rule(QStringLiteral("url('%1')").arg(at("link.png"))), "not a regular file"},
        {rule(QStringLiteral("url(%1)").arg(at("folder"))), "not a regular file"},
        {rule(QStringLiteral("url(/dev/zero)")), "not a regular file"},
        {rule(QStringLiteral("url(%1)").arg(at("big.png"))), "too large"},
        {rule(QStringLiteral("url(%1)").arg(at("missing.png"))), "cannot be opened"},
        {rule(QStringLiteral("url(%1").arg(at("picture.png"))), "unterminated"},
        {rule(QStringLiteral("u\\72l(%1)").arg(at("pipe"))), "escapes"},
        {QStringLiteral("@import url(x.qss); QWidget { color: red; }"), "@import"},
        {QStringLiteral("file:///%1").arg(at("pipe")), "names a file"},
        {many, "more than 64 files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet.left(120).toStdString());
        // An empty optional means the sheet may be applied; otherwise the string says why it was
        // refused.
        const std::optional<QString> refused = SkinManager::checkStyleSheetFiles(c.sheet);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(refused) << refused->toStdString();
        } else {
            ASSERT_TRUE(refused);
            EXPECT_TRUE(refused->contains(QString::fromLatin1(c.refusal))) << refused->toStdString();
        }
    }
}

// A remembered skin whose sheet names a FIFO would block every start inside Qt: it is refused, the window comes up
// in the default skin and says why.
TEST_F(ShellSkinMenuTest, ARememberedSkinNamingAFifoIsRefusedAndTheWindowStarts) {
    const QString pipe = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    QFile f(path(QStringLiteral("trap.skn")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("QMainWindow { background-image: url(%1); }\n").arg(pipe).toUtf8());
    f.close();
    // A remembered file skin is stored as the kFileSkin index plus a SkinFile path; startUp reads
    // both and tries to apply them.
    settings->setSkin(SkinManager::kFileSkin);
    settings->setSkinFile(f.fileName());
    settings->write();
    // startUp returns because the sheet is refused before Qt is given it; the pipe is never
    // opened.
    window->startUp();
    window->show();
    // Lets the events queued while the window is shown run before the checks.
    QApplication::processEvents();
    // Index 0 is the default skin the window falls back to.
    EXPECT_EQ(window->skins().index(), 0);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Skin file not applied: trap.skn: ")))
        << window->statusText().toStdString();
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("not a regular file")));
    // And once the window is up, a box says so, since a file opened at start takes the status bar.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("trap.skn: "))) << messages[0].text.toStdString();
    // Returns the application to the default look for later tests.
    window->skins().apply(0);
}

TEST_F(ShellSkinMenuTest, ChoosingASkinChecksItAndWritesTheSettings) {
    window->startUp();
    // VornZux1 is built-in index 4.
    testsupport::menuAction(*window, QStringLiteral("VornZux1"))->trigger();
    EXPECT_EQ(window->skins().index(), 4);
    EXPECT_TRUE(testsupport::menuAction(*window, QStringLiteral("VornZux1"))->isChecked());
    EXPECT_EQ(checkedCount(), 1);
    EXPECT_EQ(stored().skin(), 4);
    // Choosing a skin also stores the current language file, so the settings written are complete.
    EXPECT_FALSE(stored().languageFile().isEmpty());

    // The checked skin again: nothing is written.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Pexa.ini"))));
    testsupport::menuAction(*window, QStringLiteral("VornZux1"))->trigger();
    // Pexa.ini was deleted before this, so its absence shows that picking the skin that is already
    // checked writes nothing.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Pexa.ini"))));
    EXPECT_TRUE(testsupport::menuAction(*window, QStringLiteral("VornZux1"))->isChecked());
    EXPECT_EQ(checkedCount(), 1);
}

TEST_F(ShellSkinMenuTest, OtherSkinCancelledKeepsThePreviousSkin) {
    window->startUp();
    testsupport::menuAction(*window, QStringLiteral("Orange1"))->trigger();
    // Nothing is queued in files for the dialog to return, so the skin stays Orange, index 1, and
    // its entry stays checked.
    testsupport::menuAction(*window, QStringLiteral("mnuSkin3"))->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].filter, "Skin Files (*.skn)|*.skn");
    EXPECT_EQ(fileRequests[0].initialFolder, path(QStringLiteral("Skins")).toStdString());
    EXPECT_EQ(window->skins().index(), 1);
    EXPECT_TRUE(testsupport::menuAction(*window, QStringLiteral("Orange1"))->isChecked());
    EXPECT_EQ(checkedCount(), 1);
}

TEST_F(ShellSkinMenuTest, OtherSkinFromAFile) {
    window->startUp();
    QFile f(path(QStringLiteral("mine.skn")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Lists]\nFill=#224466\n[StyleSheet]\nQMenuBar { background: #224466; }\n");
    f.close();
    // The fixture hands this path to the next file dialog, so mnuSkin3 loads it and applies it as
    // index 5.
    files.push_back(f.fileName());
    testsupport::menuAction(*window, QStringLiteral("mnuSkin3"))->trigger();
    EXPECT_EQ(window->skins().index(), 5);
    EXPECT_EQ(window->skins().listColours().fill, QColor(0x22, 0x44, 0x66));
    // Every browsing list of the window, the update tab's included, is drawn in the skin's colours.
    const auto lists = window->findChildren<gui::BrowseListWidget*>();
    // At least five BrowseListWidgets exist, and each must hold a QListView whose style sheet
    // carries the file's Fill colour.
    ASSERT_GE(lists.size(), 5);
    for (const gui::BrowseListWidget* list : lists) {
        const QListView* view = list->findChild<QListView*>();
        ASSERT_NE(view, nullptr) << list->objectName().toStdString();
        EXPECT_TRUE(view->styleSheet().contains(QStringLiteral("#224466"))) << list->objectName().toStdString();
    }
    EXPECT_TRUE(testsupport::menuAction(*window, QStringLiteral("mnuSkin3"))->isChecked());
    EXPECT_EQ(checkedCount(), 1);
    // A file skin is stored as index 5 together with its path, which is what the next start reads
    // back.
    EXPECT_EQ(stored().skin(), 5);
    EXPECT_EQ(stored().skinFile(), f.fileName());

    // The next start comes back to the same file skin.
    gui::TfmMain next(*session, user, settings.get());
    // A second window on the same session and settings reads index 5 and the file back during
    // startUp.
    next.startUp();
    EXPECT_EQ(next.skins().index(), 5);
    // Returns the application to the default look for later tests.
    window->skins().apply(0);
}

TEST_F(ShellSkinMenuTest, AFileThatIsNotASkinIsRefusedAndNotRemembered) {
    window->startUp();
    // A built-in skin is chosen first so each refusal can be seen to leave index 4 in place.
    testsupport::menuAction(*window, QStringLiteral("VornZux1"))->trigger();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Three .skn files that are not skins: binary bytes, plain prose, and a sheet with an unclosed
    // brace. The binary case gives its length of 16 so that the embedded zero bytes are kept in
    // the QByteArray.
    for (const Case& c : {Case{"picture.skn", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                          Case{"notes.skn", QByteArray("Remember to buy milk.\n")},
                          Case{"broken.skn", QByteArray("QMenuBar { background: red;\n")}}) {
        SCOPED_TRACE(c.name);
        QFile f(path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        files.push_back(f.fileName());
        // Cleared on each pass so the single message expected belongs to this file.
        messages.clear();
        testsupport::menuAction(*window, QStringLiteral("mnuSkin3"))->trigger();
        EXPECT_EQ(window->skins().index(), 4);
        EXPECT_TRUE(testsupport::menuAction(*window, QStringLiteral("VornZux1"))->isChecked());
        EXPECT_EQ(checkedCount(), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(QString::fromLatin1(c.name) + QStringLiteral(": ")))
            << messages[0].text.toStdString();
        EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Skin file not applied: ")));
        EXPECT_EQ(stored().skin(), 4);
        // A refused file is not remembered: SkinFile stays empty and Skin stays 4.
        EXPECT_TRUE(stored().skinFile().isEmpty());
    }
    window->skins().apply(0);
}

} // namespace
} // namespace orbedit::testsupport
