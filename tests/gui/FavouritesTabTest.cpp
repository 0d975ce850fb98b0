// The favourites area as the user drives it: drag and drop between the grids, keys, pane buttons and menus.
#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "gui/ServiceRowsMime.h"
#include "gui/favourites/FavouriteGridModel.h"
#include "gui/favourites/FavouriteGridView.h"
#include "gui/favourites/FavouritesTab.h"
#include "gui/views/ServiceGridView.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"
#include "support/SessionTestAccess.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace orbedit;
using gui::FavouriteGridView;
using gui::FavouritesTab;
namespace grid = favourites::grid;

namespace {

// A stand-in for the general TV grid: rows that drag as services, and one group row that does not.
class GeneralModel : public QStandardItemModel {
public:
    GeneralModel() {
        for (int slot : {30, 31, -1, 32}) {
            // The names the test database gives these services.
            auto* item = new QStandardItem(slot < 0 ? QStringLiteral("Group") : QStringLiteral("Channel %1").arg(slot));
            item->setData(slot, Qt::UserRole);
            item->setFlags(slot < 0 ? Qt::ItemIsEnabled
                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            appendRow(item);
        }
    }
    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        gui::servicerows::Payload p;
        p.sourceGrid = gui::servicerows::TVList;
        for (const QModelIndex& i : indexes) {
            p.sourceRows.push_back(i.row());
            p.rows.push_back({i.data(Qt::UserRole).toInt(), 0, i.data().toString().toLatin1()});
        }
        auto* mime = new QMimeData;
        mime->setData(gui::servicerows::kMimeType, gui::servicerows::encode(p));
        return mime;
    }
};

class FavouritesTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::SessionTestAccess::arrange(session, [](app::Workspace& w) {
            core::ChannelDatabase& db = w.main;
            db = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 0);
            for (int k = 0; k < 5; ++k) {
                db.favourites(k).clear();
                db.favourites(k).setTitle("List" + std::to_string(k + 1));
            }
            for (int s : {1, 2, 3, 4}) {
                db.appendFavourite(static_cast<std::uint16_t>(s), 0);
            }
            for (int s : {10, 11}) {
                db.appendFavourite(static_cast<std::uint16_t>(s), 1);
            }
            w.favourites.fill(db);
        });
        tab = std::make_unique<FavouritesTab>(session);
        for (int id : {1, 2, 3, 4, 5, 6, 21}) {
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                tab->gridModel(id), QAbstractItemModelTester::FailureReportingMode::Fatal));
        }
        tab->resize(900, 500);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    }

    std::vector<int> rowSlots(int gridId) const {
        std::vector<int> out;
        for (const auto& r : tab->gridModel(gridId)->workingGrid().rows()) {
            out.push_back(r.slot);
        }
        return out;
    }
    FavouriteGridView* view(int gridId) const { return tab->gridView(gridId); }
    // Drops `mime` on data row `row` of a grid (upper half: before it), with or without Ctrl. Returns the action
    // the drop reported to the source, IgnoreAction when refused.
    Qt::DropAction drop(int gridId, QMimeData* mime, int row, Qt::KeyboardModifiers mods = Qt::NoModifier,
                        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
        FavouriteGridView* v = view(gridId);
        if (!v->isVisible()) {
            tab->spClick(2, gridId);
        }
        const QRect r = v->visualRect(v->model()->index(row, 1));
        const QPointF pos =
            r.isValid() ? QPointF(r.center().x(), r.top() + 2) : QPointF(20, v->viewport()->height() - 3);
        const Qt::DropAction proposed = mods.testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
        QDragEnterEvent enter(pos.toPoint(), offered, mime, Qt::LeftButton, mods);
        QApplication::sendEvent(v->viewport(), &enter);
        if (!enter.isAccepted()) {
            return Qt::IgnoreAction;
        }
        QDropEvent dropEvent(pos, offered, mime, Qt::LeftButton, mods);
        dropEvent.setDropAction(proposed);
        QApplication::sendEvent(v->viewport(), &dropEvent);
        return dropEvent.isAccepted() ? dropEvent.dropAction() : Qt::IgnoreAction;
    }
    // What dragging the given rows of a grid carries.
    std::unique_ptr<QMimeData> dragOf(int gridId, std::vector<int> rows) {
        view(gridId)->selectDataRows(rows);
        QModelIndexList indexes;
        for (int r : view(gridId)->selectedDataRows()) {
            indexes << view(gridId)->model()->index(r, 1);
        }
        return std::unique_ptr<QMimeData>(view(gridId)->model()->mimeData(indexes));
    }

    testsupport::ScriptedUser user;
    app::EditorSession session{user, app::AppFolders::under(std::filesystem::temp_directory_path() / "orbedit-favgui")};
    std::unique_ptr<FavouritesTab> tab;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

} // namespace

TEST_F(FavouritesTabTest, DragAndDropMovesCopiesAndBins) {
    // Two rows of list 1 onto row 1 of list 2: moved, inserted before it.
    auto both = dragOf(1, {0, 2});
    EXPECT_EQ(drop(2, both.get(), 1), Qt::MoveAction);
    EXPECT_EQ(rowSlots(1), (std::vector<int>{2, 4}));
    EXPECT_EQ(rowSlots(2), (std::vector<int>{10, 1, 3, 11}));
    EXPECT_EQ(view(2)->selectedDataRows(), (std::vector<int>{1, 2})) << "the dropped rows are selected";

    // With Ctrl the rows are copied.
    auto one = dragOf(2, {3});
    EXPECT_EQ(drop(1, one.get(), 0, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(rowSlots(1), (std::vector<int>{11, 2, 4}));
    EXPECT_EQ(rowSlots(2), (std::vector<int>{10, 1, 3, 11}));

    // Reordering inside a list: row 0 dropped below the last row goes to the end.
    auto first = dragOf(1, {0});
    EXPECT_EQ(drop(1, first.get(), -1), Qt::MoveAction);
    EXPECT_EQ(rowSlots(1), (std::vector<int>{2, 4, 11}));

    // The bin takes rows out of their list even with Ctrl; a list emptied this way gets its blank row.
    auto all = dragOf(2, {0, 1, 2, 3});
    EXPECT_EQ(drop(6, all.get(), 0, Qt::ControlModifier), Qt::MoveAction);
    EXPECT_EQ(rowSlots(2), (std::vector<int>{-1}));
    EXPECT_EQ(rowSlots(6), (std::vector<int>{10, 1, 3, 11, -1}));

    // A stale drag (its rows changed meanwhile) moves nothing.
    auto stale = dragOf(1, {0});
    tab->gridModel(1)->shiftRows({0}, 1);
    EXPECT_EQ(drop(3, stale.get(), 0), Qt::IgnoreAction);
    EXPECT_EQ(rowSlots(3), (std::vector<int>{-1}));
}

TEST_F(FavouritesTabTest, RowsFromTheGeneralAndUpdateGridsAreCopied) {
    GeneralModel general;
    auto fromTv = std::unique_ptr<QMimeData>(general.mimeData({general.index(0, 0), general.index(3, 0)}));
    // A plain drag would be a move; the source must be told copy so that it keeps its rows.
    EXPECT_EQ(drop(3, fromTv.get(), 0), Qt::CopyAction);
    EXPECT_EQ(rowSlots(3), (std::vector<int>{30, 32, -1}));
    EXPECT_EQ(drop(6, fromTv.get(), 0), Qt::IgnoreAction) << "the bin takes rows out of the lists only";

    app::SessionTestAccess::arrange(session, [](app::Workspace& w) {
        w.favourites.grid(4).rows() = {favourites::FavouriteRow::forService(w.main, 5)};
    });
    // The update file's list 1 holds a service the main file lacks, then one it has.
    const auto updateListing = [this](int slot, bool twin) {
        core::ChannelDatabase update = session.mainDb();
        if (!twin) {
            update.service(slot).setServiceName("Only there");
            update.service(slot).setServiceId(60000);
        }
        for (int k = 0; k < 5; ++k) {
            update.favourites(k).clear();
        }
        update.appendFavourite(static_cast<std::uint16_t>(slot), 0);
        app::SessionTestAccess::setUpdate(session, std::move(update));
    };
    updateListing(7, false);
    ASSERT_EQ(session.updateFavourites().grid(0).rows().size(), 1u);
    ASSERT_EQ(session.updateFavourites().grid(0).rows()[0].name, "(*)Only there");
    ASSERT_TRUE(session.updateFavourites().grid(0).rows()[0].fromUpdate);
    tab->rebuild();
    // A "(*)" row names a service of the update file only: a main list could not keep it, so it is refused.
    auto fromUpdate = dragOf(21, {0});
    EXPECT_EQ(drop(5, fromUpdate.get(), 0, Qt::NoModifier, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(rowSlots(5), (std::vector<int>{5}));
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().text, session.messages().text("fav_update_only"));
    // A row of the update lists that shows its main twin is copied like any main row.
    updateListing(9, true);
    ASSERT_EQ(session.updateFavourites().grid(0).rows(),
              (std::vector<favourites::FavouriteRow>{favourites::FavouriteRow::forService(session.mainDb(), 9)}));
    tab->rebuild();
    auto twin = dragOf(21, {0});
    EXPECT_EQ(drop(5, twin.get(), 0, Qt::NoModifier, Qt::CopyAction), Qt::CopyAction);
    EXPECT_EQ(rowSlots(5), (std::vector<int>{9, 5}));
    EXPECT_EQ(rowSlots(21), (std::vector<int>{9})) << "the update lists are read-only";
    EXPECT_FALSE(view(21)->acceptDrops());
}

TEST_F(FavouritesTabTest, PaneButtonsShowOneListEachAndTradeLists) {
    EXPECT_EQ(tab->shownList(1), 1);
    EXPECT_EQ(tab->shownList(2), 2);
    tab->paneButton(1, 2)->click(); // list 2 is in the other pane: the panes trade
    EXPECT_EQ(tab->shownList(1), 2);
    EXPECT_EQ(tab->shownList(2), 1);
    EXPECT_TRUE(tab->paneButton(2, 1)->isChecked());
    EXPECT_FALSE(tab->paneButton(2, 2)->isChecked());
    tab->paneButton(2, 4)->click(); // list 1 is parked
    EXPECT_EQ(tab->shownList(2), 4);
    EXPECT_FALSE(view(1)->isVisible());
    EXPECT_TRUE(view(4)->isVisible());
    EXPECT_TRUE(tab->paneButton(2, 4)->isChecked());
    EXPECT_TRUE(tab->paneButton(1, 2)->isChecked());
    tab->paneButton(FavouritesTab::kUpdatePane, 3)->click();
    EXPECT_EQ(tab->shownList(FavouritesTab::kUpdatePane), 3);
    EXPECT_TRUE(view(23)->isVisible());
    EXPECT_FALSE(view(21)->isVisible());
    EXPECT_EQ(tab->listPanel(1)->title(), QStringLiteral("Fav1 - List1"));
    EXPECT_EQ(tab->listPanel(21)->title(), QStringLiteral("Fav1(U)"));
}

TEST_F(FavouritesTabTest, KeysReorderDeleteAndOpenTheMenu) {
    FavouriteGridView* v = view(1);
    v->setFocus();
    v->selectDataRows({1, 2});
    QTest::keyClick(v, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rowSlots(1), (std::vector<int>{1, 4, 2, 3}));
    QTest::keyClick(v, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(v, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(v, Qt::Key_Up, Qt::ControlModifier); // already at the top
    EXPECT_EQ(rowSlots(1), (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(v->selectedDataRows(), (std::vector<int>{0, 1}));

    v->selectDataRows({2});
    user.yesNoAnswers = {false, true};
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(rowSlots(1), (std::vector<int>{2, 3, 1, 4}));
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(rowSlots(1), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(user.questions.size(), 2u);

    // Return in list 3 (one blank row): the menu opens with move and delete disabled.
    tab->spClick(2, 3);
    QTest::keyClick(view(3), Qt::Key_Return);
    QMenu* menu = tab->popFav();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(tab->commands().currentGrid(), 3);
    EXPECT_EQ(menu->findChild<QMenu*>("mnuMoveFav")->isEnabled(), false);
    EXPECT_FALSE(menu->findChild<QAction*>("copyFav3")->isEnabled());
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Properties Fav3 - List3"));
    menu->close();

    // From list 1: "Move Channel to" > "Favori 3" moves the current row behind list 3's blank row.
    view(1)->selectDataRows({0});
    tab->favListKeyDown(1, Qt::Key_Return);
    tab->popFav()->findChild<QAction*>("moveFav3")->trigger();
    tab->popFav()->close();
    EXPECT_EQ(rowSlots(1), (std::vector<int>{3, 4}));
    EXPECT_EQ(rowSlots(3), (std::vector<int>{-1, 2}));
}

TEST_F(FavouritesTabTest, BinDoubleClickAsksBeforeEmptying) {
    app::SessionTestAccess::arrange(session, [](app::Workspace& w) {
        w.favourites.grid(5).rows() = {favourites::FavouriteRow::forService(w.main, 8)};
    });
    tab->rebuild();
    FavouriteGridView* bin = view(6);
    user.yesNoAnswers = {false, true};
    const QPoint at = bin->visualRect(bin->model()->index(0, 1)).center();
    QTest::mouseDClick(bin->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(rowSlots(6), (std::vector<int>{8}));
    QTest::mouseDClick(bin->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(rowSlots(6), (std::vector<int>{-1}));
    ASSERT_EQ(user.questions.size(), 2u);
    EXPECT_EQ(user.questions[1].text, session.messages().text("v_027"));
}

TEST_F(FavouritesTabTest, GeneralGridsShareTheKeysAndMenu) {
    QWidget window;
    auto* tv = new QTableView(&window);
    tv->setObjectName("TVList");
    GeneralModel general;
    tv->setModel(&general);
    tab->attachGeneralGrids(tv, nullptr, nullptr);
    window.show();
    tv->setFocus();

    // A group row cannot be copied.
    tv->setCurrentIndex(general.index(2, 0));
    QTest::keyClick(tv, Qt::Key_Return);
    EXPECT_EQ(tab->commands().currentGrid(), grid::kTVList);
    QMenu* menu = tab->popFav();
    EXPECT_FALSE(menu->findChild<QMenu*>("mnuMoveFav")->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>("swapFavTV")->isEnabled());
    menu->findChild<QAction*>("copyFav2")->trigger();
    EXPECT_EQ(rowSlots(2), (std::vector<int>{10, 11}));

    tv->setCurrentIndex(general.index(1, 0));
    menu->findChild<QAction*>("copyFav2")->trigger();
    menu->close();
    EXPECT_EQ(rowSlots(2), (std::vector<int>{10, 11, 31}));

    // Delete takes the row out of that view only.
    user.yesNoAnswers = {true};
    QTest::keyClick(tv, Qt::Key_Delete);
    EXPECT_EQ(general.rowCount(), 3);
    EXPECT_EQ(general.index(1, 0).data(Qt::UserRole).toInt(), -1);
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
}

TEST_F(FavouritesTabTest, SavingWritesWhatWasArrangedInTheGrids) {
    // List 1: rows 0 and 2 dragged to the end of list 3 (a blank row until then), row 3 moved up with Ctrl+Up,
    // row 1 dropped on the bin. List 2 gets a copy of list 3's last row.
    auto two = dragOf(1, {0, 2});
    drop(3, two.get(), -1);
    view(1)->setFocus();
    view(1)->selectDataRows({1});
    QTest::keyClick(view(1), Qt::Key_Up, Qt::ControlModifier);
    auto last = dragOf(1, {1});
    drop(6, last.get(), 0);
    auto copy = dragOf(3, {2});
    drop(2, copy.get(), 0, Qt::ControlModifier);
    ASSERT_EQ(rowSlots(1), (std::vector<int>{4}));
    ASSERT_EQ(rowSlots(2), (std::vector<int>{3, 10, 11}));
    ASSERT_EQ(rowSlots(3), (std::vector<int>{-1, 1, 3}));

    const auto file = std::filesystem::temp_directory_path() / "orbedit-favgui-save.zcn";
    user.saveFiles.push_back(file.string());
    ASSERT_TRUE(session.SaveClick());
    struct Silent : core::LoadListener {
        void status(const std::string&) override {}
        int chooseModel() override { return 7; }
    } listener;
    core::ChannelDatabase back;
    ASSERT_TRUE(
        core::ChannelFileReader(core::DatabaseRole::Main, listener).read(*core::AtomicFile::read(file), back).ok);
    std::filesystem::remove(file);
    const auto stored = [&](int k) {
        std::vector<int> out;
        for (std::size_t i = 0; i < back.favourites(k).count(); ++i) {
            out.push_back(back.favourites(k).entry(i));
        }
        return out;
    };
    EXPECT_EQ(stored(0), (std::vector<int>{4}));
    EXPECT_EQ(stored(1), (std::vector<int>{3, 10, 11}));
    EXPECT_EQ(stored(2), (std::vector<int>{0xFFFF, 1, 3}));
    EXPECT_EQ(stored(3), (std::vector<int>{0xFFFF}));
}

TEST_F(FavouritesTabTest, TheRealGeneralGridDragsAndCopiesServicesButNotGroupRows) {
    views::ServiceGrid rows;
    for (int slot : {20, 21, 22}) {
        rows.append(slot);
    }
    QWidget window;
    auto* tv = new gui::ServiceGridView(QStringLiteral("TVList"), session.mainDb(), rows, grid::kTVList, &window);
    tv->reload();
    tab->attachGeneralGrids(tv, nullptr, nullptr);
    window.show();

    std::unique_ptr<QMimeData> mime(tv->model()->mimeData({tv->model()->index(1, 0)}));
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(drop(1, mime.get(), 0), Qt::CopyAction);
    EXPECT_EQ(rowSlots(1), (std::vector<int>{21, 1, 2, 3, 4}));

    tv->setFocus();
    tv->setCurrentIndex(tv->model()->index(2, 0));
    QTest::keyClick(tv, Qt::Key_Return);
    tab->popFav()->findChild<QAction*>("copyFav2")->trigger();
    tab->popFav()->close();
    EXPECT_EQ(rowSlots(2), (std::vector<int>{10, 11, 22}));

    tv->groupBy(6);
    ASSERT_TRUE(tv->isGroupRow(tv->model()->index(0, 0)));
    tv->setCurrentIndex(tv->model()->index(0, 0));
    tab->popFav()->findChild<QAction*>("copyFav2")->trigger();
    EXPECT_EQ(rowSlots(2), (std::vector<int>{10, 11, 22})) << "a group row is no service";
}

TEST_F(FavouritesTabTest, MalformedOrForeignDropsAreRefused) {
    auto* model = tab->gridModel(1);
    const auto before = rowSlots(1);
    const auto refused = [&](const QByteArray& bytes, const char* what) {
        QMimeData mime;
        mime.setData(gui::servicerows::kMimeType, bytes);
        EXPECT_FALSE(model->dropMimeData(&mime, Qt::MoveAction, 0, 0, {})) << what;
    };
    refused(QByteArray("\x01\x02garbage", 9), "not a payload");
    gui::servicerows::Payload p;
    p.database = 7;
    p.sourceGrid = 2;
    p.rows = {{10, 0, "Channel 10"}};
    p.sourceRows = {0};
    refused(gui::servicerows::encode(p), "unknown database");
    p.database = 0;
    EXPECT_FALSE(model->canDropMimeData(nullptr, Qt::CopyAction, 0, 0, {}));
    p.sourceRows = {5};
    p.sourceGrid = 2;
    refused(gui::servicerows::encode(p), "a move whose source row is not there");
    // Copies from the TV grid that name no channel of this file, or another channel than the slot holds.
    p.sourceGrid = gui::servicerows::TVList;
    p.sourceRows = {0};
    for (const gui::servicerows::Row& row :
         {gui::servicerows::Row{5000, 0, "Channel 5000"}, gui::servicerows::Row{-7, 0, "Channel 3"},
          gui::servicerows::Row{3, 0, "Channel 4"}, gui::servicerows::Row{3, 0, ""}}) {
        p.rows = {row};
        QMimeData mime;
        mime.setData(gui::servicerows::kMimeType, gui::servicerows::encode(p));
        EXPECT_FALSE(model->canDropMimeData(&mime, Qt::CopyAction, 0, 0, {})) << row.slot << " " << row.name.data();
        EXPECT_FALSE(model->dropMimeData(&mime, Qt::CopyAction, 0, 0, {})) << row.slot << " " << row.name.data();
    }
    // The same payload made by another program (which any program may offer under our type) lacks this run's
    // token.
    p.rows = {{3, 0, "Channel 3"}};
    QByteArray foreign = gui::servicerows::encode(p);
    foreign[0] = static_cast<char>(foreign[0] ^ 0x5A);
    refused(foreign, "another program's drag");
    EXPECT_EQ(rowSlots(1), before);
    QMimeData ours;
    ours.setData(gui::servicerows::kMimeType, gui::servicerows::encode(p));
    EXPECT_TRUE(model->dropMimeData(&ours, Qt::CopyAction, 0, 0, {})) << "the same rows from this run";
    EXPECT_EQ(rowSlots(1).front(), 3);
    EXPECT_EQ(rowSlots(2), (std::vector<int>{10, 11}));
}
