// Files the shell reads or is handed by a dialog: language files, skins and settings are checked before they
// are read and parsed without trusting their shape; dialog paths keep the file system's bytes.
#include "gui/GuiUser.h"
#include "gui/LanguageFile.h"
#include "gui/LanguageFileReader.h"
#include "gui/ShellSettings.h"
#include "gui/SkinManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace orbedit::gui {
namespace {

namespace fs = std::filesystem;

class ShellFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static std::string bytes(const QString& p) { return QFile::encodeName(p).toStdString(); }
    static void writeText(const QString& p, const std::string& text) {
        std::ofstream(bytes(p), std::ios::binary) << text;
    }

    QTemporaryDir dir;
};

std::string nested(int depth) {
    std::string xml = "<Translation><fmMain>";
    for (int i = 0; i < depth; ++i) {
        xml += "<c" + std::to_string(i % 10) + " Caption=\"x\">";
    }
    for (int i = depth - 1; i >= 0; --i) {
        xml += "</c" + std::to_string(i % 10) + ">";
    }
    return xml + "</fmMain></Translation>";
}

TEST_F(ShellFiles, LanguageFilesNestedTooDeeplyAreRefusedWithAReason) {
    // Root and window take two levels; the controls within the bound are read as if they stood side by side.
    const auto within = LanguageFile::parse(QByteArray::fromStdString(nested(LanguageFileReader::kMaxDepth - 2)));
    ASSERT_TRUE(within.has_value());
    EXPECT_EQ(within->window(QStringLiteral("fmMain"))->controls.size(), LanguageFileReader::kMaxDepth - 2);

    // About 40,000 levels in some 280 KB: far too deep for a reader that recurses per level.
    for (const int depth : {LanguageFileReader::kMaxDepth - 1, 40000}) {
        SCOPED_TRACE(depth);
        QString error;
        EXPECT_FALSE(LanguageFile::parse(QByteArray::fromStdString(nested(depth)), &error).has_value());
        EXPECT_TRUE(error.contains(QStringLiteral("nested more than 64 levels"))) << error.toStdString();
    }
}

TEST_F(ShellFiles, LanguageTextsAreBounded) {
    const std::string huge(5'000'000, 'x');
    const std::string xml = "<Translation><fmMain><Label1 Caption=\"" + huge + "\" Hint=\"" + huge +
                            "\"><Items><Item Index=\"0\" Value=\"" + huge +
                            "\"/></Items></Label1><Various><Item Name=\"v_001\" Value=\"" + huge +
                            "\"/></Various></fmMain></Translation>";
    const auto file = LanguageFile::parse(QByteArray::fromStdString(xml));
    ASSERT_TRUE(file.has_value());
    const LanguageControl& label = file->window(QStringLiteral("fmMain"))->controls.at(0);
    ASSERT_EQ(label.properties.size(), 2);
    EXPECT_EQ(label.properties[0].second.size(), LanguageFileReader::kMaxCaptionLength);
    EXPECT_EQ(label.properties[1].second.size(), LanguageFileReader::kMaxMessageLength);
    EXPECT_EQ(label.items.value(0).size(), LanguageFileReader::kMaxCaptionLength);
    ASSERT_EQ(file->various.size(), 1);
    EXPECT_EQ(file->various[0].second.size(), LanguageFileReader::kMaxMessageLength);
}

// What each reader makes of a file it is given: nullopt-like refusal with a reason, or values.
struct Reader {
    const char* name;
    std::size_t cap;
    // Reads the file at the path; false when it refused (error set).
    std::function<bool(const QString&, QString*)> read;
};

TEST_F(ShellFiles, ShellFilesThatAreNotSmallRegularFilesAreRefusedAtOnce) {
    const std::vector<Reader> readers = {
        {"language", LanguageFile::kMaxFileSize,
         [](const QString& p, QString* e) { return LanguageFile::load(p, e).has_value(); }},
        {"skin", SkinManager::kMaxFileSize,
         [](const QString& p, QString* e) { return SkinManager::loadSkinFile(p, e).has_value(); }},
    };
    const std::vector<std::pair<const char*, std::function<void(const QString&, std::size_t)>>> files = {
        {"FIFO", [](const QString& p, std::size_t) { ::mkfifo(bytes(p).c_str(), 0644); }},
        {"folder", [](const QString& p, std::size_t) { fs::create_directory(bytes(p)); }},
        {"one byte over the cap",
         [](const QString& p, std::size_t cap) {
             writeText(p, "<Translation/>");
             fs::resize_file(bytes(p), cap + 1);
         }},
    };
    for (const Reader& reader : readers) {
        for (const auto& [kind, make] : files) {
            SCOPED_TRACE(std::string(reader.name) + ", " + kind);
            const QString file = path("input");
            make(file, reader.cap);
            QString error;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(reader.read(file, &error));
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
            EXPECT_TRUE(error == QStringLiteral("not a regular file") || error == QStringLiteral("too large"))
                << error.toStdString();
            fs::remove_all(bytes(file));
        }
    }
}

TEST_F(ShellFiles, SettingsThatAreNotASmallRegularFileReadAsDefaultsAndAreNotReplaced) {
    const std::string chosen = "[Section]\nSkin=3\n";
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> files = {
        {"FIFO", [](const QString& p) { ::mkfifo(bytes(p).c_str(), 0644); }},
        {"oversized", [&](const QString& p) { writeText(p, chosen + std::string(ShellSettings::kMaxFileSize, ';')); }},
    };
    for (const auto& [kind, make] : files) {
        SCOPED_TRACE(kind);
        const QString ini = path("Pexa.ini");
        make(ini);
        const auto sizeOf = [](const std::string& p) { return fs::is_regular_file(p) ? fs::file_size(p) : 0; };
        const auto size = sizeOf(bytes(ini));
        ShellSettings settings(ini);
        settings.setSkin(2);
        settings.read();
        EXPECT_EQ(settings.skin(), 0);
        settings.setSkin(4);
        EXPECT_FALSE(settings.write());
        EXPECT_EQ(fs::is_fifo(bytes(ini)), std::string(kind) == "FIFO");
        EXPECT_EQ(sizeOf(bytes(ini)), size);
        fs::remove(bytes(ini));
    }
    // The same settings within the cap are read.
    writeText(path("Pexa.ini"), chosen);
    ShellSettings settings(path("Pexa.ini"));
    settings.read();
    EXPECT_EQ(settings.skin(), 3);
}

TEST_F(ShellFiles, DialogPathsKeepTheFileSystemsBytes) {
    // Latin-1 bytes: Qt shows them as U+FFFD and cannot encode them back.
    const std::string root = bytes(dir.path());
    fs::create_directory(root + "/r\xe9p");
    std::ofstream(root + "/r\xe9p/caf\xe9.zcn") << "x";
    const std::vector<std::pair<std::string, bool>> table = {
        {root + "/r\xe9p/caf\xe9.zcn", false}, // an existing file to open
        {root + "/r\xe9p/new.zcn", true},      // a new file to save in an existing folder
    };
    GuiUser user;
    for (const auto& [raw, save] : table) {
        SCOPED_TRACE(raw);
        user.hooks().file = [name = raw](const app::FileDialogRequest&, bool) {
            return std::optional<QString>(QFile::decodeName(name.c_str()));
        };
        const std::optional<std::string> chosen = save ? user.chooseSaveFile({}) : user.chooseOpenFile({});
        EXPECT_EQ(chosen, raw);
    }
    EXPECT_EQ(GuiUser::fileSystemPath(QStringLiteral("/plain/utf-8/caf\u00e9.zcn")), "/plain/utf-8/caf\xc3\xa9.zcn");
}

} // namespace
} // namespace orbedit::gui
