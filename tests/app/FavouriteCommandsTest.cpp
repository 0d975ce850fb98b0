// The favourites commands through the session: the questions they ask, what they refuse, and that a save writes
// exactly what the user arranged.
#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"
#include "support/SessionTestAccess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orbedit;
using app::FavouriteCommands;
using app::GridCursor;
using core::ReceiverModel;
using favourites::FavouriteRow;
namespace grid = favourites::grid;
namespace fs = std::filesystem;

namespace {

// Each test opens its own database through `open`, then drives `commands` with cursors from `at`
// and checks rows with `slots` (the working grid) or `stored` (the saved file). Members are built
// in declaration order, so `user` exists before `session` takes it by reference. `commands` is
// then bound into `session`, so it is valid only while the fixture lives.
class FavouriteCommandsTest : public ::testing::Test {
protected:
    // Every test gets its own directory from freshTestDir. TearDown removes it recursively, so the
    // in.zcn and out.zcn written by `open` and `saveAndReload` go with it.
    void SetUp() override { m_dir = testsupport::freshTestDir("orbedit-favcmd-"); }
    void TearDown() override { fs::remove_all(m_dir); }

    // Opens a database whose list k holds `perList` services (list 3 one, list 4 none).
    void open(ReceiverModel model, int services, int perList) {
        core::ChannelDatabase db = testsupport::makeDatabase(model, 3, 12, services, perList);
        // Going by the sample-database arguments, list index 2 (list 3) is cut down to the single
        // service 11 and list index 3 (list 4) is emptied. Tests rely on this to get a list with
        // one data row and a list with only its blank row.
        db.favourites(2).clear();
        db.favourites(2).append(11);
        db.favourites(3).clear();
        const fs::path p = m_dir / "in.zcn";
        // An ASSERT inside a void helper leaves only this helper, not the calling test, so the
        // test goes on after a failed write or open.
        ASSERT_EQ(core::AtomicFile::write(p, core::ChannelFileWriter::build(db).bytes), core::AtomicFile::Status::Ok);
        // The scripted user hands this path to the open dialog, so it must be queued before
        // OpenClick asks for a file.
        user.openFiles.push_back(p.string());
        ASSERT_TRUE(session.OpenClick(app::Sender::MenuEntry));
        // Clearing what the open recorded means the later counts of questions, messages and
        // statuses cover only what the test itself triggers.
        user.clear();
    }
    // `dataRows` is read from the working grid at call time, so the cursor reflects the current
    // row count. For example, `at(list3, 0)` after `open` carries dataRows 1, which the move and
    // edit commands refuse.
    GridCursor at(int gridId, int row) {
        GridCursor c;
        c.grid = gridId;
        c.row = row;
        c.dataRows = commands.workingGrid(gridId)->dataRowCount();
        return c;
    }
    // Every row is listed, including a blank placeholder, which shows up as slot -1 (the
    // empty-list copy test expects {-1, slot}).
    std::vector<int> slots(int gridId) {
        std::vector<int> out;
        for (const FavouriteRow& r : commands.workingGrid(gridId)->rows()) {
            out.push_back(r.slot);
        }
        return out;
    }
    // Saves through the session and reads the written file back.
    core::ChannelDatabase saveAndReload() {
        const fs::path out = m_dir / "out.zcn";
        user.saveFiles.push_back(out.string());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(session.SaveClick());
        // The listener discards status text and gives a fixed chooseModel answer, so reading back
        // needs no scripted user.
        struct Listener : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return 7; }
        } listener;
        core::ChannelDatabase back;
        core::ChannelFileReader reader(core::DatabaseRole::Main, listener);
        EXPECT_TRUE(reader.read(*core::AtomicFile::read(out), back).ok);
        return back;
    }
    // Unlike `slots`, this reads the stored list of a database (here the reloaded file), entry by
    // entry from 0 to count()-1.
    static std::vector<int> stored(const core::ChannelDatabase& db, int k) {
        const core::FavouriteList list = db.favourites(k);
        std::vector<int> out;
        for (std::size_t i = 0; i < list.count(); ++i) {
            out.push_back(list.entry(i));
        }
        return out;
    }

    fs::path m_dir;
    testsupport::ScriptedUser user;
    app::EditorSession session{user, app::AppFolders::under(fs::temp_directory_path() / "orbedit-favcmd-program")};
    FavouriteCommands& commands = session.favouriteCommands();
};

} // namespace

TEST_F(FavouriteCommandsTest, MoveAndCopyNeedTwoRowsAndAnotherList) {
    open(ReceiverModel::Model1, 40, 4);
    // The command's list argument counts from 1 while grid ids count from kFavList1, so list 3 is
    // kFavList1 + 2.
    const int list3 = grid::kFavList1 + 2;
    EXPECT_FALSE(commands.moveFavClick(1, at(list3, 0))) << "the only real row of a list stays";
    EXPECT_FALSE(commands.copyFavClick(1, at(list3, 0)));
    EXPECT_FALSE(commands.moveFavClick(1, at(grid::kFavList1, 0))) << "not onto its own list";
    // After the three refusals, list 3 still holds only service 11.
    EXPECT_EQ(slots(list3), std::vector<int>{11});

    // Snapshot of list 1's four slots, so expectations can name the rows by their old positions.
    const std::vector<int> list1 = slots(grid::kFavList1);
    // With list 1 = {a, b, c, d}, moving row 1 to list 3 appends b after 11, giving {11, b}, and
    // leaves list 1 as {a, c, d}.
    ASSERT_TRUE(commands.moveFavClick(3, at(grid::kFavList1, 1)));
    EXPECT_EQ(slots(list3), (std::vector<int>{11, list1[1]}));
    EXPECT_EQ(slots(grid::kFavList1), (std::vector<int>{list1[0], list1[2], list1[3]}));

    // Into an empty list the copy lands behind the blank row.
    ASSERT_TRUE(commands.copyFavClick(4, at(grid::kFavList1, 0)));
    // List 4 held only its blank row (slot -1), so the copy of a follows it as {-1, a}. A copy
    // does not shrink the source, hence 3 rows still.
    EXPECT_EQ(slots(grid::kFavList1 + 3), (std::vector<int>{-1, list1[0]}));
    EXPECT_EQ(slots(grid::kFavList1).size(), 3u);
    // None of these moves or copies asked the user anything.
    EXPECT_TRUE(user.questions.empty());
}

TEST_F(FavouriteCommandsTest, CopyFromAGeneralGridRefusesGroupRows) {
    open(ReceiverModel::Model1, 40, 4);
    GridCursor c;
    c.grid = grid::kTVList;
    c.row = 3;
    c.dataRows = 30;
    // A group row in a general grid names no service, so both commands must refuse it.
    c.groupRow = true;
    EXPECT_FALSE(commands.copyFavClick(2, c));
    EXPECT_FALSE(commands.moveFavClick(2, c)) << "the general grids only copy";
    c.groupRow = false;
    // Once the cursor names service 17 as an ordinary row, copying to list 2 appends slot 17 at
    // the end.
    c.service = FavouriteRow::forService(session.mainDb(), 17);
    ASSERT_TRUE(commands.copyFavClick(2, c));
    EXPECT_EQ(slots(grid::kFavList1 + 1).back(), 17);
}

TEST_F(FavouriteCommandsTest, DeleteAsksAndLeavesTheBlankRowLast) {
    open(ReceiverModel::Model1, 40, 4);
    const int list3 = grid::kFavList1 + 2;
    // The scripted No makes the delete return false and leaves list 3 unchanged, with exactly one
    // question asked.
    user.yesNoAnswers = {false};
    EXPECT_FALSE(commands.favListDelete(at(list3, 0)));
    EXPECT_EQ(slots(list3), std::vector<int>{11});
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0].text, "Do you really want to delete this channel from the list ?");

    // With Yes, list 3 loses its only data row, and what remains is the blank placeholder alone.
    user.yesNoAnswers = {true};
    EXPECT_TRUE(commands.favListDelete(at(list3, 0)));
    EXPECT_TRUE(commands.workingGrid(list3)->onlyBlankPlaceholder());

    // In a general grid the question is the same; the window removes the row from that view only.
    GridCursor general;
    general.grid = grid::kRadioList;
    general.row = 0;
    general.dataRows = 4;
    general.service = FavouriteRow::forService(session.mainDb(), 9);
    user.yesNoAnswers = {true};
    EXPECT_TRUE(commands.mnuDeleteFavClick(general));
    // Deleting from a general grid leaves the database's 40 services in place.
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
}

TEST_F(FavouriteCommandsTest, EmptyingTheBinAsksV027) {
    open(ReceiverModel::Model1, 40, 4);
    const auto* bin = commands.workingGrid(grid::kBin);
    // Dropping service 2 from the TV grid onto the end of the bin (position -1, not a move) must
    // put something in the bin before emptying it.
    ASSERT_FALSE(
        commands.dropRows(grid::kBin, -1, {FavouriteRow::forService(session.mainDb(), 2)}, grid::kTVList, {}, false)
            .empty());
    // The first No leaves the bin's two data rows; the following Yes empties it. Each double click
    // asks once, hence two questions.
    user.yesNoAnswers = {false, true};
    EXPECT_FALSE(commands.favList6DblClick());
    EXPECT_EQ(bin->dataRowCount(), 2);
    EXPECT_TRUE(commands.favList6DblClick());
    EXPECT_TRUE(bin->onlyBlankPlaceholder());
    ASSERT_EQ(user.questions.size(), 2u);
    EXPECT_EQ(user.questions[0].text, "Do you really want to delete the contents of the trash?");
}

TEST_F(FavouriteCommandsTest, EditOpensTheChannelPanelOfTheRow) {
    open(ReceiverModel::Model1, 40, 4);
    std::vector<std::pair<int, int>> opened;
    // The first callback records the slot as it is and the second records it negated, so the sign
    // shows which panel was opened.
    commands.setChannelPanels(
        [&](int g, const FavouriteRow& r) {
            opened.push_back({g, r.slot});
        },
        [&](int g, const FavouriteRow& r) {
            opened.push_back({g, -r.slot});
        });
    // List 3 has one data row, and editing it is refused there, as the streamed message says.
    EXPECT_FALSE(commands.mnuEditFavClick(at(grid::kFavList1 + 2, 0))) << "one data row";
    EXPECT_TRUE(commands.mnuEditFavClick(at(grid::kFavList1, 1)));
    EXPECT_FALSE(commands.openChannelPanel(at(grid::kFavList1 + 3, 0))) << "a blank row names no service";
    // Only the edit of list 1 row 1 opened a panel, through the first callback with a positive
    // slot.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair{grid::kFavList1, slots(grid::kFavList1)[1]}));
}

TEST_F(FavouriteCommandsTest, SavingWritesTheArrangedListsAndTheBinNowhere) {
    open(ReceiverModel::Model1, 40, 4);
    const auto& lists = session.favourites();
    const std::vector<int> list1 = slots(grid::kFavList1);
    // Drag row 0 of list 1 onto the bin, reorder list 2, copy a row into the empty list 4, add an update row.
    commands.dropRows(grid::kBin, 0, lists.grid(0).rowsAt({0}), grid::kFavList1, {0}, true);
    const std::vector<int> list2 = slots(grid::kFavList1 + 1);
    // Shifting row 2 up by one turns {a, b, c, d} into {a, c, b, d}, which is the order expected
    // for stored list 1.
    commands.shiftRows(grid::kFavList1 + 1, {2}, -1);
    // List 1 now starts with its old row 1, so list 4 becomes {blank, list1[1]}. The blank row is
    // saved as 0xFFFF.
    ASSERT_TRUE(commands.copyFavClick(4, at(grid::kFavList1, 0)));
    std::vector<int> list5 = slots(grid::kFavList1 + 4);
    // "(*)" rows are refused in main lists; one that is there all the same is counted and names nothing.
    EXPECT_TRUE(
        commands.dropRows(grid::kFavList1 + 4, -1, {{"(*)From update", 0, 3, true}}, grid::kUpdateFavList1, {}, false)
            .empty());
    // The workspace is changed directly, past the command checks, to put an update row into list 5
    // and to rename list 2 (title index 1).
    app::SessionTestAccess::arrange(session, [](app::Workspace& w) {
        w.favourites.grid(4).appendRow({"(*)From update", 0, 3, true});
        w.favourites.setTitle(1, "Renamed");
    });
    // The update row is expected in the file as the same 0xFFFF entry as a blank row, appended
    // after list 5's rows.
    list5.push_back(0xFFFF);

    const core::ChannelDatabase back = saveAndReload();
    EXPECT_EQ(stored(back, 0), (std::vector<int>{list1[1], list1[2], list1[3]}));
    EXPECT_EQ(stored(back, 1), (std::vector<int>{list2[0], list2[2], list2[1], list2[3]}));
    EXPECT_EQ(stored(back, 3), (std::vector<int>{0xFFFF, list1[1]})) << "the blank row is counted, names nothing";
    EXPECT_EQ(stored(back, 4), list5) << "an update row is counted, names nothing";
    EXPECT_EQ(back.favourites(1).title(), "Renamed");
}

TEST_F(FavouriteCommandsTest, AListLongerThanTheModelsCapacitySavesItsFirstRows) {
    open(ReceiverModel::Model2, 400, 150);
    app::SessionTestAccess::arrange(session, [](app::Workspace& w) {
        // List 1 is replaced by 260 rows, for services 399 down to 140 (row i holds 399 - i).
        auto& rows = w.favourites.grid(0).rows();
        rows.clear();
        for (int s = 0; s < 260; ++s) {
            rows.push_back(FavouriteRow::forService(w.main, 399 - s));
        }
    });
    const core::ChannelDatabase back = saveAndReload();
    const std::vector<int> saved = stored(back, 0);
    // Only the first 200 rows are written: row 0 is 399 and row 199 is 399 - 199 = 200.
    ASSERT_EQ(saved.size(), 200u);
    EXPECT_EQ(saved.front(), 399);
    EXPECT_EQ(saved.back(), 200);
}

TEST_F(FavouriteCommandsTest, AListNeverTakesMoreRowsThanTheReceiverKeeps) {
    // Model3 keeps 200 rows per list, and list 1 starts at 199, one short of full.
    open(ReceiverModel::Model3, 400, 199);
    ASSERT_EQ(commands.capacity(), 200);
    ASSERT_EQ(commands.workingGrid(grid::kFavList1)->dataRowCount(), 199);
    const auto row = FavouriteRow::forService(session.mainDb(), 300);
    // The first drop fills the 200th row and returns the one row added; a second drop of the same
    // row is refused with one message and nothing returned.
    EXPECT_EQ(commands.dropRows(grid::kFavList1, -1, {row}, grid::kTVList, {}, false).size(), 1u) << "the 200th";
    user.clear();
    EXPECT_TRUE(commands.dropRows(grid::kFavList1, -1, {row}, grid::kTVList, {}, false).empty());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "La liste de favoris 1 est pleine : elle contient au plus 200 chaînes (1 de trop).");
    // Copying into the full list is refused as well, so it stays at 200 rows.
    EXPECT_FALSE(commands.copyFavClick(1, at(grid::kFavList1 + 1, 0)));
    EXPECT_EQ(commands.workingGrid(grid::kFavList1)->dataRowCount(), 200);
    // Moving within the full list is no growth.
    const auto rows = session.favourites().grid(0).rowsAt({0});
    // Moving row 0 to position 5 within list 1 (move flag true) keeps the count at 200 and is
    // accepted.
    EXPECT_EQ(commands.dropRows(grid::kFavList1, 5, rows, grid::kFavList1, {0}, true).size(), 1u);
}

TEST_F(FavouriteCommandsTest, RefusedMenuMovesSayWhyInTheStatusBar) {
    open(ReceiverModel::Model1, 40, 4);
    EXPECT_FALSE(commands.moveFavClick(1, at(grid::kFavList1, 1)));
    // Status texts are looked up by key through the session's messages, so the check holds under
    // any language.
    EXPECT_EQ(user.lastStatus(), session.messages().text("fav_same_list"));
    // Moving list 3's only data row gives the one-row reason, before any same-list check.
    EXPECT_FALSE(commands.moveFavClick(2, at(grid::kFavList1 + 2, 0)));
    EXPECT_EQ(user.lastStatus(), session.messages().text("fav_one_row"));
    GridCursor group;
    group.grid = grid::kTVList;
    group.row = 0;
    group.dataRows = 10;
    group.groupRow = true;
    EXPECT_FALSE(commands.copyFavClick(2, group));
    EXPECT_EQ(user.lastStatus(), session.messages().text("fav_group_row"));
}
