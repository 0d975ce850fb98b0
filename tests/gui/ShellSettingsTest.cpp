/*
 * Tests the settings file that keeps the skin index, the language file and the skin file together
 * in one [Section] group. Each read case writes an INI file with QSettings, then reads it through
 * ShellSettings and checks which values it keeps. A skin out of range or not numeric, or a path
 * that no longer exists, is dropped quietly rather than reported. The write case checks that a
 * second ShellSettings reading the written file gets back the same three values.
 */
#include "gui/ShellSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbedit::gui {
namespace {

// Each test gets a temporary folder that holds one empty file, so a case can name either a path
// that exists or one that does not.
class ShellSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The file is created here and stays for the whole test, so existing() always names a real
        // file; missing() is never created.
        QFile f(existing());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString ini() const { return dir.filePath(QStringLiteral("Pexa.ini")); }
    QString existing() const { return dir.filePath(QStringLiteral("present.file")); }
    QString missing() const { return dir.filePath(QStringLiteral("absent.file")); }

    QTemporaryDir dir;
};

struct ReadCase {
    const char* name;
    // An invalid QVariant means the Skin key is not written at all; a string value checks that a
    // non-number falls back.
    QVariant skin;    // invalid: key absent
    // The language and skin-file paths use the same code: 0 leaves the key out, 1 points at the
    // empty file made in SetUp, 2 points at a file that was never created.
    int langKind;     // 0 absent, 1 existing file, 2 missing file
    int skinFileKind; // same
    int expectedSkin;
    bool expectLang;
    bool expectSkinFile;
};

// SkinFile is kept only with index 5: with index 2 it is ignored, and index 5 whose file is gone
// falls back to skin 0 rather than keeping 5.
const ReadCase kReadCases[] = {
    {"absent", QVariant(), 0, 0, 0, false, false},
    {"in range", 3, 0, 0, 3, false, false},
    {"above range", 9, 0, 0, 0, false, false},
    {"below range", -1, 0, 0, 0, false, false},
    {"not a number", QStringLiteral("blue"), 0, 0, 0, false, false},
    {"language file present", 1, 1, 0, 1, true, false},
    {"language file missing", 1, 2, 0, 1, false, false},
    {"skin file for index 5", 5, 0, 1, 5, false, true},
    {"skin file ignored below 5", 2, 0, 1, 2, false, false},
    {"index 5 with its file gone", 5, 0, 2, 0, false, false},
};

TEST_F(ShellSettingsTest, ReadingFallsBackSilently) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, so keys from the previous case cannot leak into this one.
        QFile::remove(ini());
        {
            // This QSettings is destroyed at the end of the block, so the file is written before
            // ShellSettings opens it.
            QSettings s(ini(), QSettings::IniFormat);
            if (c.skin.isValid()) {
                s.setValue(QStringLiteral("Section/Skin"), c.skin);
            }
            if (c.langKind != 0) {
                s.setValue(QStringLiteral("Section/Lang"), c.langKind == 1 ? existing() : missing());
            }
            if (c.skinFileKind != 0) {
                s.setValue(QStringLiteral("Section/SkinFile"), c.skinFileKind == 1 ? existing() : missing());
            }
        }
        ShellSettings settings(ini());
        settings.read();
        EXPECT_EQ(settings.skin(), c.expectedSkin);
        EXPECT_EQ(settings.languageFile(), c.expectLang ? existing() : QString());
        EXPECT_EQ(settings.skinFile(), c.expectSkinFile ? existing() : QString());
    }
}

// Only the group header and the Skin line are checked in the raw text; the two paths are checked
// by reading back through a second object.
TEST_F(ShellSettingsTest, WritesAllThreeKeysOfSection) {
    ShellSettings settings(ini());
    settings.setSkin(5);
    settings.setLanguageFile(existing());
    settings.setSkinFile(existing());
    ASSERT_TRUE(settings.write());

    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Section]")));
    EXPECT_TRUE(text.contains(QStringLiteral("Skin=5")));

    ShellSettings again(ini());
    again.read();
    EXPECT_EQ(again.skin(), 5);
    EXPECT_EQ(again.languageFile(), existing());
    EXPECT_EQ(again.skinFile(), existing());
}

} // namespace
} // namespace orbedit::gui
