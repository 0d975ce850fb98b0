// The widgets follow what a step reports it changed: a rename announces its rows, a deletion removes its rows,
// a favourites move touches its own list; nothing is reset and nothing else is announced.
#include "ShellFixture.h"

#include "app/FavouriteCommands.h"
#include "edit/ChannelEditor.h"
#include "edit/EditResult.h"
#include "gui/favourites/FavouriteGridModel.h"
#include "gui/favourites/FavouritesTab.h"
#include "gui/views/BrowseListWidget.h"
#include "gui/views/BrowsePage.h"
#include "gui/views/BrowsePages.h"
#include "gui/views/GeneralGrids.h"
#include "gui/views/ServiceGridView.h"
#include "gui/views/ServiceTableModel.h"

#include <QAbstractItemModel>
#include <QListView>

#include <map>

using namespace orbedit;
using namespace orbedit::gui;

namespace {

// What one model announced.
struct Announced {
    // The number of modelReset signals.
    int resets = 0;
    // Summed over all rowsRemoved signals: a signal for rows 3 to 5 adds 3.
    int removed = 0; // rows
    int inserted = 0;
    // Columns are not recorded.
    std::vector<std::pair<int, int>> changed; // first and last row of each dataChanged
};

// The fixture opens goodFile, then puts counters on the browse grids, on the models the six browse
// lists' views hold and on the six favourite grids. Each test then checks which of them signalled,
// and how.
class ViewsFollowChanges : public testsupport::ShellFixture {
protected:
    // Slot 13 is a TV channel in favourite list 1 only; the browse lists open on another satellite.
    static constexpr int kSlot = 13;

    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(
            session->openFile(writeFile(QStringLiteral("a.zcn"), goodFile()).toStdString(), app::Sender::Other));
        BrowsePages* pages = &window->browsePages();
        tab = window->findChild<FavouritesTab*>();
        ASSERT_NE(pages, nullptr);
        ASSERT_NE(tab, nullptr);
        // The grids are watched through their table models.
        watch("TVList", pages->grids()->tvList()->tableModel());
        watch("RadioList", pages->grids()->radioList()->tableModel());
        const BrowsePage* browse = pages->browsePage();
        const std::pair<const char*, BrowseListWidget*> lists[] = {
            {"SatList", browse->satList()},   {"TpList", browse->tpList()},     {"ChanList", browse->chanList()},
            {"ProvList", browse->provList()}, {"CaIDList", browse->caIdList()}, {"LgList", browse->lgList()}};
        for (const auto& [name, list] : lists) {
            watch(name, list->view()->model());
        }
        // The favourite lists are 1 to 6, recorded as fav1 to fav6.
        for (int id = 1; id <= 6; ++id) {
            watch("fav" + std::to_string(id), tab->gridModel(id));
        }
    }

    void watch(const std::string& name, QAbstractItemModel* model) {
        ASSERT_NE(model, nullptr) << name;
        // announced[name] creates the entry. The pointer stays valid as more are added, because
        // std::map nodes never move on insertion.
        Announced* a = &announced[name];
        QObject::connect(model, &QAbstractItemModel::modelReset, [a] { ++a->resets; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                         [a](const QModelIndex&, int first, int last) { a->removed += last - first + 1; });
        QObject::connect(model, &QAbstractItemModel::rowsInserted,
                         [a](const QModelIndex&, int first, int last) { a->inserted += last - first + 1; });
        QObject::connect(model, &QAbstractItemModel::dataChanged, [a](const QModelIndex& tl, const QModelIndex& br) {
            a->changed.emplace_back(tl.row(), br.row());
        });
    }

    void forget() {
        for (auto& [name, a] : announced) {
            // The counts are reset in place rather than erased, so the pointers held by the
            // connections stay valid.
            a = Announced{};
        }
    }

    // The models that announced anything.
    std::vector<std::string> busy() const {
        // The names come back in std::map order, which is byte order, so "TVList" sorts before
        // "fav1"; the expected vectors follow that order.
        std::vector<std::string> out;
        for (const auto& [name, a] : announced) {
            if (a.resets + a.removed + a.inserted > 0 || !a.changed.empty()) {
                out.push_back(name);
            }
        }
        return out;
    }

    int tvRowOf(int slot) const {
        const ServiceTableModel* tv = window->browsePages().grids()->tvList()->tableModel();
        // A linear scan of the TV table; -1 when the slot is not shown.
        for (int r = 0; r < tv->rowCount(); ++r) {
            if (tv->slotAt(r) == slot) {
                return r;
            }
        }
        return -1;
    }

    FavouritesTab* tab = nullptr;
    std::map<std::string, Announced> announced;
};

TEST_F(ViewsFollowChanges, ARenameAnnouncesOneRowInEachGridThatShowsIt) {
    const int row = tvRowOf(kSlot);
    ASSERT_GE(row, 0);
    app::StepOptions options;
    options.text = "Rename";
    // The step renames the service, tells the favourites that it changed and reports only slot 13
    // as changed; the widgets must announce no more than that.
    ASSERT_TRUE(session->document().runStep(options, [](app::Workspace& w) -> std::optional<app::StepReport> {
        w.main.service(kSlot).setServiceName("Renamed");
        w.favourites.serviceChanged(w.main, kSlot);
        return app::StepReport::moving({}).withServices(kSlot, kSlot);
    }));

    EXPECT_EQ(busy(), (std::vector<std::string>{"TVList", "fav1"}));
    const Announced& tv = announced["TVList"];
    EXPECT_EQ(tv.changed, (std::vector<std::pair<int, int>>{{row, row}}));
    // In favourite list 1 the channel is at row 1; column 1 there shows the new name.
    EXPECT_EQ(announced["fav1"].changed, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(tab->gridModel(1)->index(1, 1).data().toString(), QStringLiteral("Renamed"));

    // Undone, the same rows again.
    forget();
    // Undoing the rename announces the same rows in the same models.
    session->undo();
    EXPECT_EQ(busy(), (std::vector<std::string>{"TVList", "fav1"}));
    EXPECT_EQ(announced["TVList"].changed, (std::vector<std::pair<int, int>>{{row, row}}));
}

TEST_F(ViewsFollowChanges, ADeletionRemovesItsRowsAndResetsNothing) {
    const int row = tvRowOf(kSlot);
    const int tvRows = window->browsePages().grids()->tvList()->tableModel()->rowCount();
    edit::EditResult result;
    app::StepOptions options;
    options.text = "Delete channel";
    ASSERT_TRUE(session->document().runEdit(
        options, result,
        [](app::Workspace& w) {
            // The result is applied to the favourites inside the same step, so favourite list 1
            // loses the channel too.
            edit::EditResult r = edit::ChannelEditor::deleteChannel(w.main, kSlot);
            r.applyTo(w.favourites);
            return r;
        },
        app::EditScope::Deletion));

    for (const auto& [name, a] : announced) {
        EXPECT_EQ(a.resets, 0) << name;
        EXPECT_EQ(a.inserted, 0) << name;
        // Only TVList and fav1 lose exactly one row; no model is reset and none gains rows.
        EXPECT_EQ(a.removed, name == "TVList" || name == "fav1" ? 1 : 0) << name;
    }
    const ServiceTableModel* tv = window->browsePages().grids()->tvList()->tableModel();
    EXPECT_EQ(tv->rowCount(), tvRows - 1);
    EXPECT_EQ(tv->slotAt(row), kSlot); // the next service moved up into the slot
    // Favourite list 1 holds 4 rows after the deletion.
    EXPECT_EQ(tab->gridModel(1)->rowCount(), 4);

    // Undone, the rows come back where they were, one each.
    forget();
    session->undo();
    // Undo puts the row back into the same two models as one insertion each, without a reset or a
    // removal.
    for (const auto& [name, a] : announced) {
        EXPECT_EQ(a.resets + a.removed, 0) << name;
        EXPECT_EQ(a.inserted, name == "TVList" || name == "fav1" ? 1 : 0) << name;
    }
    EXPECT_EQ(tvRowOf(kSlot), row);
}

TEST_F(ViewsFollowChanges, AFavouritesMoveTouchesOnlyItsList) {
    // The move in list 2 is announced as a single dataChanged over rows 1 to 2, with no row
    // removed or inserted.
    session->favouriteCommands().shiftRows(2, {1}, 1);
    EXPECT_EQ(busy(), (std::vector<std::string>{"fav2"}));
    EXPECT_EQ(announced["fav2"].resets + announced["fav2"].removed + announced["fav2"].inserted, 0);
    EXPECT_EQ(announced["fav2"].changed, (std::vector<std::pair<int, int>>{{1, 2}}));
}

} // namespace
