/*
 * Tests the start-up helpers that prepare the user's folders and the sample database, and the
 * session's openFile entry used for a file given at start. Each test works in a fresh temporary
 * folder laid out by AppFolders::under. There createFolders makes Lang and Datas but leaves Skins
 * out, and ensureSampleCopy copies the bundled sample into Datas once and then leaves it alone.
 * openFile runs the open command's checks and its loaded-file question without showing the open
 * dialog.
 */
#include "app/EditorSession.h"
#include "gui/ShellFolders.h"
#include "support/ScriptedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbedit::testsupport {
namespace {

class ShellStartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Each call builds the folder layout under the same temporary path, so separate calls in one
    // test point at the same files.
    app::AppFolders folders() const { return app::AppFolders::under(dir.path().toStdString()); }

    QTemporaryDir dir;
};

TEST_F(ShellStartTest, FoldersAreCreatedExceptSkins) {
    ASSERT_TRUE(gui::createFolders(folders()));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Lang"))).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Datas"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Skins"))));
}

TEST_F(ShellStartTest, SampleIsCopiedOnceAndTheCopyIsTheUsers) {
    const QString copy = gui::ensureSampleCopy(folders());
    ASSERT_EQ(copy, dir.filePath(QStringLiteral("Datas/Sample.zcn")));
    // The copy must be writable so the user can edit and save over it.
    EXPECT_TRUE(QFileInfo(copy).isWritable());

    // The user's edits survive the next start.
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("edited");
    f.close();
    // A second call returns the same path and keeps the edited contents instead of copying the
    // sample again.
    EXPECT_EQ(gui::ensureSampleCopy(folders()), copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("edited"));
}

TEST_F(ShellStartTest, BundledSampleLoadsAsARealisticModel1Database) {
    const QString copy = gui::ensureSampleCopy(folders());
    ScriptedUser user;
    app::EditorSession session(user, folders());
    // The ScriptedUser must see no open request, no message and no model dialog, so the sample
    // loads with no question asked.
    ASSERT_TRUE(session.openFile(copy.toStdString(), app::Sender::Other)) << user.lastStatus();
    EXPECT_TRUE(user.openRequests.empty());
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(user.modelDialogs, 0);
    const core::ChannelDatabase& db = session.mainDb();
    EXPECT_EQ(db.model(), core::ReceiverModel::Model1);
    EXPECT_EQ(db.satelliteCount(), 6);
    EXPECT_EQ(db.transponderCount(), 84);
    EXPECT_EQ(db.serviceCount(), 275);
    EXPECT_EQ(db.satellite(0).name(), "Hotbird 13E");
    EXPECT_EQ(db.transponder(0).frequency(), 10719000u);
    EXPECT_EQ(db.favourites(0).title(), "Films");
    EXPECT_GT(db.favourites(0).count(), 0);
    EXPECT_EQ(session.shell().caption, "V.O.R.N ZUX+ v3.00 - Modèle detecté:  LUMEN/LUMEN E/TQ3S2");
}

TEST_F(ShellStartTest, OpenFileRunsTheOpenCommandWithoutItsDialog) {
    ScriptedUser user;
    app::EditorSession session(user, folders());
    // The open command's own checks still apply.
    EXPECT_FALSE(session.openFile(dir.filePath(QStringLiteral("list.txt")).toStdString(), app::Sender::Other));
    ASSERT_EQ(user.messages.size(), 1u);
    // A .txt name fails the extension check, with the open command's first error, and the open
    // dialog is still not shown.
    EXPECT_EQ(user.messages[0].text, "Erreur[0] : Mauvais format de fichier. ");
    EXPECT_TRUE(user.openRequests.empty());

    const QString copy = gui::ensureSampleCopy(folders());
    ASSERT_TRUE(session.openFile(copy.toStdString(), app::Sender::MenuEntry));
    // Opened with the menu sender, skipModelWarning stays false; a start-up open sets it, as the
    // window tests show.
    EXPECT_FALSE(session.transfer().skipModelWarning);
    // With a file loaded, the loaded-file question comes first; No keeps it.
    user.clear();
    EXPECT_FALSE(session.openFile(copy.toStdString(), app::Sender::Other));
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0].text, session.messages().text("v_001"));
    // The answer to the question keeps the database loaded, so this openFile returns false without
    // replacing it.
    EXPECT_TRUE(session.isLoaded());
    // The menu command asks for its file again afterwards.
    EXPECT_FALSE(session.OpenClick(app::Sender::MenuEntry));
    // Unlike openFile, OpenClick from the menu shows its file dialog, recorded as one open
    // request.
    EXPECT_EQ(user.openRequests.size(), 1u);
}

} // namespace
} // namespace orbedit::testsupport
