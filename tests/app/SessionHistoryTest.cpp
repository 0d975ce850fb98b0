// The session's history as the user meets it: every favourites gesture and "Vider" is undone and redone exactly
// (the file written afterwards is byte for byte the one written before), the modified flag follows edits, undo and
// saves, and unsaved changes are asked about before they could be lost.
#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "app/ViewCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "support/RecordingObserver.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace orbedit;
using app::GridCursor;
using app::SaveChoice;
using favourites::FavouriteRow;
namespace grid = favourites::grid;
namespace fs = std::filesystem;

namespace {

// Fixture shared by every test below: each test gets a fresh directory holding a Datas folder and
// a 40-service file opened through the menu, so history starts empty and the session is
// unmodified.
class SessionHistory : public ::testing::Test {
public: // the gestures of the table below drive it
    void SetUp() override {
        m_dir = testsupport::freshTestDir("orbedit-history-");
        fs::create_directories(m_dir / "Datas");
        // ASSERT in SetUp stops the test, so no test body runs against a session that failed to
        // load.
        ASSERT_TRUE(open(file("main.zcn", 40)));
    }
    // Removes the whole directory, including the probe and any saved files the tests write.
    void TearDown() override { fs::remove_all(m_dir); }

    // Builds a Model1 database with the given service count, writes it with AtomicFile and returns
    // its path; EXPECT is used rather than ASSERT because gtest allows ASSERT only in functions
    // returning void.
    std::string file(const std::string& name, int services) {
        const fs::path p = m_dir / name;
        const auto db = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, services, 6);
        EXPECT_EQ(core::AtomicFile::write(p, core::ChannelFileWriter::build(db).bytes), core::AtomicFile::Status::Ok);
        return p.string();
    }
    // The path is queued for the scripted user's open dialog before OpenClick runs; the result is
    // OpenClick's, so false means the load did not happen.
    bool open(const std::string& path) {
        user.openFiles.push_back(path);
        return session.OpenClick(app::Sender::MenuEntry);
    }
    // The bytes the session would write now, without saving.
    std::vector<std::uint8_t> written() {
        // Every call overwrites the same probe file; the tests rely on it leaving the modified
        // flag and history as they are, since they call it between isModified checks.
        const fs::path p = m_dir / "probe.zcn";
        EXPECT_TRUE(session.Create_NewFile(p, false));
        return *core::AtomicFile::read(p);
    }
    // dataRows is read from the working grid at call time, so a cursor built after an edit matches
    // the grid's current size.
    GridCursor at(int gridId, int row, std::vector<int> rows = {}) {
        GridCursor c;
        c.grid = gridId;
        c.row = row;
        c.rows = std::move(rows);
        c.dataRows = commands().workingGrid(gridId)->dataRowCount();
        return c;
    }
    app::FavouriteCommands& commands() { return session.favouriteCommands(); }

    fs::path m_dir;
    testsupport::ScriptedUser user;
    // Declared after user because the session is constructed with a reference to it, and members
    // are initialised in declaration order.
    app::EditorSession session{user, app::AppFolders::under(m_dir)};
};

// name becomes the test's suffix; run performs one gesture on the fixture.
struct Gesture {
    const char* name;
    std::function<void(SessionHistory&)> run;
};

class EveryGesture : public SessionHistory, public ::testing::WithParamInterface<Gesture> {};

} // namespace

// Each gesture must change the written bytes, add exactly one history step and set the modified
// flag; undo must restore the bytes, list 1 and the unmodified flag, and redo the changed bytes.
TEST_P(EveryGesture, UndoAndRedoGiveTheSameFileBytes) {
    const auto before = written();
    const std::vector<FavouriteRow> list1 = session.favourites().grid(0).rows();
    // Two yes answers cover gestures that ask up to two yes/no questions; gestures that ask none
    // leave them unused.
    user.yesNoAnswers = {true, true};
    GetParam().run(*this);
    const auto after = written();
    ASSERT_NE(after, before) << "the gesture changed nothing";
    ASSERT_TRUE(session.canUndo());
    EXPECT_EQ(session.history().count(), 1) << "one gesture, one step";
    EXPECT_TRUE(session.isModified());

    session.undo();
    EXPECT_EQ(written(), before);
    EXPECT_EQ(session.favourites().grid(0).rows(), list1);
    EXPECT_FALSE(session.isModified());
    session.redo();
    EXPECT_EQ(written(), after);
    EXPECT_TRUE(session.isModified());
}

INSTANTIATE_TEST_SUITE_P(
    Favourites, EveryGesture,
    ::testing::Values(
        Gesture{"DragMove",
                [](SessionHistory& t) {
                    // Rows 0 and 2 of list 1 are dragged to row 1 of list 2; the call returns one
                    // entry per dropped row.
                    const auto rows = t.session.favourites().grid(0).rowsAt({0, 2});
                    ASSERT_EQ(t.commands().dropRows(grid::kFavList1 + 1, 1, rows, grid::kFavList1, {0, 2}, true).size(),
                              2u);
                }},
        Gesture{"DragCopyFromTheTvGrid",
                [](SessionHistory& t) {
                    // Slot 30's row comes from the main database, as a row dragged from the TV
                    // grid would, with no source rows to remove.
                    const auto row = FavouriteRow::forService(t.session.mainDb(), 30);
                    ASSERT_EQ(t.commands().dropRows(grid::kFavList1 + 2, 0, {row}, grid::kTVList, {}, false).size(),
                              1u);
                }},
        Gesture{"DropOnTheBin",
                [](SessionHistory& t) {
                    const auto rows = t.session.favourites().grid(0).rowsAt({1});
                    // Row -1 is the drop position used for the bin.
                    ASSERT_FALSE(t.commands().dropRows(grid::kBin, -1, rows, grid::kFavList1, {1}, true).empty());
                }},
        Gesture{"DeleteSeveralRows",
                [](SessionHistory& t) {
                    // Cursor on grid 1, row 1, with three rows selected; deleting all three must
                    // still make one step.
                    t.commands().favListDelete(t.at(1, 1, {1, 3, 4}));
                }},
        Gesture{"CtrlDownTwiceIsOneStep",
                [](SessionHistory& t) {
                    // The second shift moves the rows where the first one left them; the test
                    // above expects a single history step for both.
                    const auto moved = t.commands().shiftRows(grid::kFavList1, {0, 1}, 1);
                    t.commands().shiftRows(grid::kFavList1, moved, 1);
                }},
        Gesture{"MoveFromTheMenu", [](SessionHistory& t) { ASSERT_TRUE(t.commands().moveFavClick(4, t.at(1, 2))); }},
        Gesture{"CopyFromTheMenu", [](SessionHistory& t) { ASSERT_TRUE(t.commands().copyFavClick(5, t.at(1, 0))); }},
        Gesture{"ClearList", [](SessionHistory& t) { t.commands().CleanFList(grid::kFavList1); }},
        Gesture{"Vider", [](SessionHistory& t) { t.session.Vider1Click(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionHistory, EmptyingTheBinIsAStepOfItsOwn) {
    const auto rows = session.favourites().grid(0).rowsAt({0});
    commands().dropRows(grid::kBin, -1, rows, grid::kFavList1, {0}, true);
    const auto binRows = session.favourites().grid(favourites::FavouriteWorkingLists::kBin).rows();
    // The dropped row ends up last in the bin.
    ASSERT_EQ(binRows.back(), rows[0]);
    // One yes answer confirms emptying the bin.
    user.yesNoAnswers = {true};
    ASSERT_TRUE(commands().favList6DblClick());
    EXPECT_TRUE(session.favourites().grid(favourites::FavouriteWorkingLists::kBin).onlyBlankPlaceholder());
    EXPECT_EQ(session.history().undoText(), "Empty recycle bin");
    session.undo();
    // Undo restores the bin exactly as it was before emptying, dropped row included.
    EXPECT_EQ(session.favourites().grid(favourites::FavouriteWorkingLists::kBin).rows(), binRows);
}

// The flag tracks the saved point in history: undo past a save makes the session modified, and
// redo back to it clears the flag.
TEST_F(SessionHistory, ModifiedFollowsEditsUndoAndSaves) {
    EXPECT_FALSE(session.isModified());
    commands().shiftRows(grid::kFavList1, {0}, 1);
    EXPECT_TRUE(session.isModified());
    session.undo();
    EXPECT_FALSE(session.isModified());
    session.redo();
    user.saveFiles.push_back((m_dir / "saved.zcn").string());
    ASSERT_TRUE(session.SaveClick());
    EXPECT_FALSE(session.isModified());
    session.undo();
    EXPECT_TRUE(session.isModified()) << "undo past the save";
    session.redo();
    EXPECT_FALSE(session.isModified());
    // A failed save changes nothing of it.
    commands().shiftRows(grid::kFavList1, {2}, 1);
    // The missing subdirectory is never created, so the write fails.
    user.saveFiles.push_back((m_dir / "missing" / "x.zcn").string());
    EXPECT_FALSE(session.SaveClick());
    EXPECT_TRUE(session.isModified());
}

TEST_F(SessionHistory, OpeningAnotherFileAsksAboutUnsavedChangesOnly) {
    const auto other = file("other.zcn", 25);
    // Without changes: the usual question.
    user.yesNoAnswers = {true};
    ASSERT_TRUE(open(other));
    // A clean session asks one ordinary question and no save question.
    EXPECT_EQ(user.questions.size(), 1u);
    EXPECT_TRUE(user.saveQuestions.empty());
    EXPECT_FALSE(session.canUndo()) << "a load starts a new history";

    commands().CleanFList(grid::kFavList1);
    // Clears what was asked so far, so the counts below cover only the next open.
    user.clear();
    user.saveChoices = {SaveChoice::Cancel};
    // Cancel on the save question stops the load: the 25-service file stays and remains modified.
    EXPECT_FALSE(open(file("third.zcn", 33)));
    ASSERT_EQ(user.saveQuestions.size(), 1u);
    EXPECT_TRUE(user.questions.empty()) << "one question, not two";
    EXPECT_EQ(session.mainDb().serviceCount(), 25);
    EXPECT_TRUE(session.isModified());

    user.saveChoices = {SaveChoice::Save};
    const auto saved = (m_dir / "kept.zcn").string();
    user.saveFiles.push_back(saved);
    // Save writes the current file to the queued path first, then loads the 33-service file.
    ASSERT_TRUE(open(file("third.zcn", 33)));
    EXPECT_EQ(session.mainDb().serviceCount(), 33);
    ASSERT_TRUE(fs::exists(saved)) << "saved before the other file came in";

    commands().CleanFList(grid::kFavList1);
    user.saveChoices = {SaveChoice::Save};
    // Choosing Save but cancelling its dialog aborts the open as well.
    user.saveFiles.push_back(std::nullopt); // the save dialog is cancelled: nothing is lost, nothing opens
    EXPECT_FALSE(open(other));
    EXPECT_EQ(session.mainDb().serviceCount(), 33);

    user.saveChoices = {SaveChoice::Discard};
    // Discard drops the changes and opens without saving.
    ASSERT_TRUE(open(other));
    EXPECT_EQ(session.mainDb().serviceCount(), 25);
}

TEST_F(SessionHistory, ViderAsksOnlyWhenChangesWouldBeLost) {
    // Without changes, Vider asks no save question and empties the database; undo brings back all
    // 40 services.
    session.Vider1Click();
    EXPECT_TRUE(user.saveQuestions.empty());
    EXPECT_EQ(session.mainDb().serviceCount(), 0);
    session.undo();
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
    session.redo();
    session.undo();

    commands().CleanFList(grid::kFavList1);
    // After a change, cancelling the save question aborts Vider and keeps all 40 services.
    user.saveChoices = {SaveChoice::Cancel};
    session.Vider1Click();
    ASSERT_EQ(user.saveQuestions.size(), 1u);
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
}

// A transponder click narrows the filter without rebuilding the grids: undo shows the grids as they were built,
// not rebuilt under the narrowed filter.
TEST_F(SessionHistory, UndoShowsTheGridsAsTheyWereBuilt) {
    app::ViewCommands& views = session.viewCommands();
    views.SatListItemClick(1);
    views.TpListItemClick(0);
    // Snapshots of the narrowed grids and the selected satellite, taken before Vider and compared
    // after undo.
    const std::vector<int> tv = session.views().tvGrid().serviceSlots();
    const std::vector<int> radio = session.views().radioGrid().serviceSlots();
    const int satellite = session.views().satList().selected()->tag;
    // Guards that the clicks really narrowed the filter, so the comparison below tests something.
    ASSERT_NE(session.views().filter().satellite, views::ViewFilter::kAllSatellites);
    session.Vider1Click();
    session.undo();
    EXPECT_EQ(session.views().tvGrid().serviceSlots(), tv);
    EXPECT_EQ(session.views().radioGrid().serviceSlots(), radio);
    ASSERT_NE(session.views().satList().selected(), nullptr);
    EXPECT_EQ(session.views().satList().selected()->tag, satellite);
}

TEST_F(SessionHistory, StepsReportWhatChanged) {
    // Records every change the session reports from here on.
    testsupport::RecordingObserver seen(session);
    const auto rows = session.favourites().grid(0).rowsAt({0});
    commands().dropRows(grid::kFavList1 + 1, -1, rows, grid::kFavList1, {0}, true);
    std::vector<int> lists;
    for (const auto& c : seen.changes) {
        if (c.kind == app::SessionChange::Kind::FavouriteList) {
            lists.push_back(c.list);
        }
    }
    // Moving a row from list 1 to list 2 reports list indexes 0 and 1, in that order.
    EXPECT_EQ(lists, (std::vector<int>{0, 1}));
    EXPECT_TRUE(seen.saw(app::SessionChange::Kind::History));
    EXPECT_FALSE(seen.saw(app::SessionChange::Kind::Services)) << "the tables did not change";
    EXPECT_FALSE(seen.saw(app::SessionChange::Kind::Reload));
}

TEST_F(SessionHistory, ChannelListNotesFollowTheWorkingListsAtOnce) {
    // Entry 0's notes carry "[F5]" while its service is in the fifth favourite list.
    ASSERT_GT(session.views().chanList().count(), 0);
    const int slot = session.views().chanList().entry(0).tag;
    const auto notes = [&] { return session.views().chanList().entry(0).notes; };
    // Clearing the fifth list first makes sure the marker is absent before the drop.
    commands().CleanFList(grid::kFavList1 + 4);
    EXPECT_EQ(notes().find("[F5]"), std::string::npos);
    commands().dropRows(grid::kFavList1 + 4, -1, {FavouriteRow::forService(session.mainDb(), slot)}, grid::kTVList, {},
                        false);
    EXPECT_NE(notes().find("[F5]"), std::string::npos);
    session.undo();
    // Undo removes the marker at once, without a reload.
    EXPECT_EQ(notes().find("[F5]"), std::string::npos);
}
