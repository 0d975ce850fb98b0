// Where the editor keeps its settings, languages, skins and data: the user's configuration and data folders, or
// beside the executable for a portable copy; and the languages and skins that come with the program.
#include "ShellFixture.h"

#include "gui/ShellFolders.h"
#include "gui/ShellSettings.h"
#include "gui/SkinManager.h"
#include "support/MenuEntries.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbedit::testsupport {
namespace {

QString fromPath(const std::filesystem::path& p) {
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An installed copy (PREFIX/bin with PREFIX/share/orbedit) and a home whose XDG folders point into the
// temporary folder for the test's length.
class ShellLocationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            saved.emplace_back(name, qgetenv(name));
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        ASSERT_TRUE(QDir().mkpath(bin()));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString bin() const { return path(QStringLiteral("prefix/bin")); }
    QStringList binEntries() const { return QDir(bin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

struct LocationCase {
    const char* name;
    bool portable;
    const char* besideSettings; // a settings file an earlier version left beside the executable, or null
    const char* userSettings;   // the settings already in the configuration folder, or null
    bool oversizedBeside;       // the file beside the executable is not one the settings reader takes
    const char* expectedSkin;   // the Skin line of the settings the editor then reads
    bool besideRemains;
};

const LocationCase kLocationCases[] = {
    {"installed, first start", false, nullptr, nullptr, false, nullptr, false},
    {"settings beside the executable are moved", false, "[Section]\nSkin=4\n", nullptr, false, "Skin=4", false},
    {"the user's settings win over those beside", false, "[Section]\nSkin=4\n", "[Section]\nSkin=2\n", false, "Skin=2",
     true},
    {"an oversized file beside is left alone", false, "[Section]\nSkin=4\n", nullptr, true, nullptr, true},
    {"portable", true, "[Section]\nSkin=3\n", nullptr, false, "Skin=3", true},
};

TEST_F(ShellLocationsTest, SettingsAndFoldersAreTheUsersUnlessTheCopyIsPortable) {
    for (const LocationCase& c : kLocationCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(path(QStringLiteral("config"))).removeRecursively());
        ASSERT_TRUE(QDir(bin()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(bin()));
        const QString beside = QDir(bin()).filePath(QStringLiteral("Pexa.ini"));
        const QString user = path(QStringLiteral("config/orbedit/Pexa.ini"));
        if (c.portable) {
            writeText(QDir(bin()).filePath(QString::fromLatin1(gui::kPortableMarker)), "");
        }
        if (c.besideSettings != nullptr) {
            QByteArray text(c.besideSettings);
            if (c.oversizedBeside) {
                text += QByteArray(gui::ShellSettings::kMaxFileSize, ';');
            }
            writeText(beside, text);
        }
        if (c.userSettings != nullptr) {
            writeText(user, c.userSettings);
        }
        const QStringList binBefore = binEntries();

        const QString settings = gui::ShellSettings::defaultLocation(bin());
        const app::AppFolders folders = gui::resolveFolders(bin());
        const QString root = c.portable ? bin() : path(QStringLiteral("data/orbedit"));
        EXPECT_EQ(settings, c.portable ? beside : user);
        EXPECT_EQ(fromPath(folders.program), root);
        EXPECT_EQ(fromPath(folders.language), root + QStringLiteral("/Lang"));
        EXPECT_EQ(fromPath(folders.skins), root + QStringLiteral("/Skins"));
        EXPECT_EQ(fromPath(folders.data), root + QStringLiteral("/Datas"));
        EXPECT_TRUE(folders.shared.empty());
        if (c.expectedSkin != nullptr) {
            EXPECT_TRUE(readText(settings).contains(c.expectedSkin)) << readText(settings).toStdString();
        } else {
            EXPECT_FALSE(QFileInfo::exists(settings));
        }
        EXPECT_EQ(QFileInfo::exists(beside), c.besideRemains);
        if (!c.portable) {
            // Nothing new beside the executable; the configuration folder is there to write into.
            EXPECT_TRUE(QFileInfo(path(QStringLiteral("config/orbedit"))).isDir());
            QStringList expected = binBefore;
            if (!c.besideRemains) {
                expected.removeAll(QStringLiteral("Pexa.ini"));
            }
            EXPECT_EQ(binEntries(), expected);
        }
    }
}

TEST_F(ShellLocationsTest, TheSharedFolderIsBesideTheInstalledBinFolderOrInTheBuildFolder) {
    EXPECT_EQ(gui::sharedFolder(bin()), QString());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("prefix/share/orbedit"))));
    EXPECT_EQ(gui::sharedFolder(bin()), path(QStringLiteral("prefix/share/orbedit")));
    EXPECT_EQ(fromPath(gui::resolveFolders(bin()).shared), path(QStringLiteral("prefix/share/orbedit")));

    // This test runs from the build folder, as the README's editor does: the build's copy of the shared folder,
    // with the English language file.
    const QString built = gui::sharedFolder(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(built.isEmpty());
    EXPECT_TRUE(QFileInfo(built + QStringLiteral("/Lang/English.xml")).isFile());
}

TEST(ShellBundledSkins, EveryBundledSkinLoads) {
    int skins = 0;
    QDirIterator it(QString::fromStdString(ORBEDIT_SOURCE_DIR + "/resources/skins"), {QStringLiteral("*.skn")});
    while (it.hasNext()) {
        const QString file = it.next();
        QString error;
        EXPECT_TRUE(gui::SkinManager::loadSkinFile(file, &error).has_value())
            << file.toStdString() << ": " << error.toStdString();
        ++skins;
    }
    EXPECT_GE(skins, 1);
}

// The editor over folders whose shared folder holds languages and skins.
class ShellSharedFoldersTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        window.reset();
        app::AppFolders folders = app::AppFolders::under(dir.path().toStdString());
        folders.shared = path(QStringLiteral("share")).toStdString();
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("share/Lang"))));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("share/Skins"))));
        session = std::make_unique<app::EditorSession>(user, folders);
        window = std::make_unique<gui::TfmMain>(*session, user, settings.get());
    }
    std::string folder(const char* name) const { return path(QString::fromLatin1(name)).toStdString(); }
};

TEST_F(ShellSharedFoldersTest, TheLanguageAndSkinDialogsOfferWhatComesWithTheProgram) {
    window->startUp();
    testsupport::triggerMenu(*window, QStringLiteral("mnuLang"));
    testsupport::menuAction(*window, QStringLiteral("mnuSkin3"))->trigger();
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[0].initialFolder, folder("Lang"));
    EXPECT_EQ(fileRequests[0].places, (std::vector<std::string>{folder("Lang"), folder("share/Lang")}));
    // The user's skins folder is never created: until it exists, the dialog starts among the bundled skins.
    EXPECT_EQ(fileRequests[1].initialFolder, folder("share/Skins"));
    EXPECT_EQ(fileRequests[1].places, (std::vector<std::string>{folder("share/Skins")}));

    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Skins"))));
    testsupport::menuAction(*window, QStringLiteral("mnuSkin3"))->trigger();
    ASSERT_EQ(fileRequests.size(), 3u);
    EXPECT_EQ(fileRequests[2].initialFolder, folder("Skins"));
    EXPECT_EQ(fileRequests[2].places, (std::vector<std::string>{folder("Skins"), folder("share/Skins")}));
}

} // namespace
} // namespace orbedit::testsupport
