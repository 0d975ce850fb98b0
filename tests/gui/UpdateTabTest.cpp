// The tab "Gestion Mises à jour" offscreen: the menu loads an update file into it, the lists and grids show the
// comparison with its colours and check boxes, every gesture reaches the update commands, the merge button is a
// step the Edit menu undoes, and the comparison colours read in every skin.
#include "ShellFixture.h"

#include "app/UpdateCommands.h"
#include "gui/SkinManager.h"
#include "gui/update/StateColours.h"
#include "gui/update/UpdateGridModel.h"
#include "gui/update/UpdateGridView.h"
#include "gui/update/UpdateListModel.h"
#include "gui/update/UpdateListWidget.h"
#include "gui/update/UpdateTab.h"
#include "gui/views/GridSortProxy.h"
#include "support/MenuEntries.h"
#include "support/UpdateDatabase.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTest>

using namespace orbedit;
using namespace orbedit::gui;
using update::EntryState;

namespace {

// The fixture finds the UpdateTab in the shell window, puts a model tester on each list and grid
// model, opens a generated main file and writes an update file built from it. No test sees a
// comparison until it calls loadUpdate.
class UpdateTabTest : public testsupport::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The tab is found by object name, so every test here stops at this assert if that name
        // changes.
        tab = window->findChild<UpdateTab*>(QStringLiteral("UpdateTab"));
        ASSERT_NE(tab, nullptr);
        // For each of the two lists and the two grids, both the widget's own model and the model
        // its view holds are watched. The testers are attached before any file opens, so every
        // reset and row change made while loading and merging is checked.
        for (QAbstractItemModel* m :
             {static_cast<QAbstractItemModel*>(tab->satList()->model()), tab->satList()->view()->model(),
              static_cast<QAbstractItemModel*>(tab->tpList()->model()), tab->tpList()->view()->model(),
              static_cast<QAbstractItemModel*>(tab->tvList()->gridModel()), tab->tvList()->model(),
              static_cast<QAbstractItemModel*>(tab->radioList()->gridModel()), tab->radioList()->model()}) {
            // In Fatal mode, the first inconsistent model signal stops the test instead of only
            // logging a warning.
            testers.push_back(
                std::make_unique<QAbstractItemModelTester>(m, QAbstractItemModelTester::FailureReportingMode::Fatal));
        }
        // Transponders 20..29 carry no channels: the update gives them one each, so they show aqua.
        core::ChannelDatabase main = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 30, 20, 2);
        // The database is normalised before both files are built from it, so the update database
        // derives from the normalised main.
        main.normalise();
        ASSERT_TRUE(session->openFile(
            writeFile(QStringLiteral("main.zcn"), core::ChannelFileWriter::build(main).bytes).toStdString(),
            app::Sender::Other));
        // The update file is only written here; no test reads it until loadUpdate.
        updateFile = writeFile(QStringLiteral("update.zcn"),
                               core::ChannelFileWriter::build(testsupport::makeUpdateDatabase(main)).bytes);
    }
    void TearDown() override {
        // The testers are cleared first, so none of them outlives the models it watches while the
        // base TearDown runs.
        testers.clear();
        ShellFixture::TearDown();
    }

    // Pushes the update file's path onto files, then triggers the mnuLoad3 menu entry; after this,
    // the tests expect the comparison and the tab to be filled.
    void loadUpdate() {
        files.push_back(updateFile);
        testsupport::triggerMenu(*window, QStringLiteral("mnuLoad3"));
    }
    // Reads the comparison through the session on each call, so it reflects later merges and
    // undos.
    const update::UpdateComparison& cmp() const { return session->updateCommands().comparison(); }
    // The first entry of M_TpList in `state`, or -1.
    int entryIn(EntryState state) const {
        // Scans the entries in order and returns the lowest index whose state matches, so callers
        // get the same entry each time for the same data.
        for (int i = 0; i < cmp().tpList().count(); ++i) {
            if (update::entryState(cmp().tpList().entry(i)) == state) {
                return i;
            }
        }
        return -1;
    }
    // The entry index is used directly as the row of the list's own model; rows of the view's
    // model go through rowOf instead.
    QModelIndex tpIndex(int entry) const { return tab->tpList()->model()->index(entry, 0); }
    // Selects the update satellite in `slot` as a click would.
    void selectSatellite(int slot) {
        QListView* view = tab->satList()->view();
        // Slot to comparison index through indexOfTag, then to a view row through rowOf; setting
        // the current index is how a click selects, and the assert checks that the comparison
        // followed.
        view->setCurrentIndex(view->model()->index(tab->satList()->rowOf(cmp().satList().indexOfTag(slot)), 0));
        ASSERT_EQ(cmp().selectedUpdateSatellite(), slot);
    }

    UpdateTab* tab = nullptr;
    QString updateFile;
    // One tester for each watched model, alive from SetUp until TearDown.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

} // namespace

TEST_F(UpdateTabTest, TheMenuLoadsAnUpdateFileAndTheTabShowsTheComparison) {
    // Before any update is loaded, the satellite list is empty and the start button is hidden.
    EXPECT_EQ(tab->satList()->shownCount(), 0);
    EXPECT_FALSE(tab->startButton()->isVisibleTo(tab));
    loadUpdate();
    // Loading switches pc1 to index 2, and the update tab sits under tab page 3.
    EXPECT_EQ(window->pc1()->currentIndex(), 2);
    EXPECT_TRUE(window->tabPage(3)->isAncestorOf(tab));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lbMerge"))->text(),
              QStringLiteral("Update File (Model LUMEN/LUMEN E): update.zcn"));
    EXPECT_TRUE(tab->banner()->text().startsWith(QStringLiteral("Tous les nouveaux data trouvés")));

    // Four update satellites are compared and one of them is new; the first row becomes current on
    // its own.
    EXPECT_EQ(tab->satList()->headerText(), QStringLiteral("4 Sat. (1 new)"));
    EXPECT_EQ(tab->satList()->shownCount(), 4);
    EXPECT_EQ(tab->satList()->view()->currentIndex().row(), 0);
    EXPECT_TRUE(tab->startButton()->isVisibleTo(tab));
    EXPECT_EQ(tab->startButton()->text(), QStringLiteral("Start Update for New Sat")) << "the first by name";
    // The satellite with tag 3 is the new one: it takes the new colour, but the model gives no
    // check state at all.
    const QModelIndex newSatellite = tab->satList()->model()->index(cmp().satList().indexOfTag(3), 0);
    EXPECT_EQ(newSatellite.data(Qt::ForegroundRole).value<QBrush>().color(), toolkitColour(update::kNewColour));
    EXPECT_FALSE(newSatellite.data(Qt::CheckStateRole).isValid()) << "satellites have no check box";

    // Colours and check boxes: new and aqua entries are ticked, plain ones have no box.
    selectSatellite(0);
    // Expected colour and check box for each entry state, checked against the first entry found in
    // that state.
    const struct {
        EntryState state;
        std::uint32_t colour;
        bool box;
    } states[] = {
        {EntryState::New, 0x00FF00, true}, {EntryState::Empty, 0xFFFF00, true}, {EntryState::Plain, 0xF0FBFF, false}};
    for (const auto& s : states) {
        const int e = entryIn(s.state);
        // If the generated data has no entry in a state, the failure names that state.
        ASSERT_GE(e, 0) << update::stateName(s.state);
        const QModelIndex i = tpIndex(e);
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QBrush>().color(), toolkitColour(s.colour));
        EXPECT_EQ(i.data(Qt::CheckStateRole).isValid(), s.box);
        // A Plain entry must also lack ItemIsUserCheckable, so the view offers no box; an entry
        // with a box must carry both the role and the flag.
        EXPECT_EQ(tab->tpList()->model()->flags(i).testFlag(Qt::ItemIsUserCheckable), s.box);
        if (s.box) {
            EXPECT_EQ(i.data(Qt::CheckStateRole).toInt(), Qt::Checked);
        }
    }
    // The grids list the satellite's new channels until a transponder is clicked.
    EXPECT_EQ(tab->tvList()->model()->rowCount(), static_cast<int>(cmp().tvGrid().visibleCount()));
    EXPECT_EQ(tab->grids()->tabText(0), QString::fromStdString(cmp().tvGrid().caption()));
    EXPECT_TRUE(tab->grids()->tabText(0).endsWith(QStringLiteral("TV channels/Data.")));
    // A slot of at least 0 means the first row is a real service, unlike the single empty row
    // after a merge, whose slot is -1.
    EXPECT_GE(tab->tvList()->serviceSlotAt(0), 0);
    // Grabbing paints the transponder list once, so its drawing code runs over the coloured and
    // checked entries.
    EXPECT_FALSE(tab->tpList()->view()->grab().isNull());
}

TEST_F(UpdateTabTest, GesturesReachTheUpdateCommands) {
    loadUpdate();
    selectSatellite(0);
    const int fresh = entryIn(EntryState::New);
    const int plain = entryIn(EntryState::Plain);
    ASSERT_GE(fresh, 0);
    ASSERT_GE(plain, 0);

    // A click in the check box.
    ASSERT_TRUE(tab->tpList()->model()->setData(tpIndex(fresh), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(cmp().tpList().entry(fresh).checked);
    EXPECT_EQ(tpIndex(fresh).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(tab->tpList()->model()->setData(tpIndex(plain), Qt::Checked, Qt::CheckStateRole));

    // Selecting an entry narrows the grids; Space flips its tick.
    QListView* view = tab->tpList()->view();
    // The view's row comes from rowOf; making it current selects the entry in the comparison.
    view->setCurrentIndex(view->model()->index(tab->tpList()->rowOf(fresh), 0));
    EXPECT_EQ(cmp().tpList().selectedIndex(), fresh);
    // The entry's tag indexes satelliteTransponders; the value found there becomes the TV grid's
    // filter.
    const int u = cmp().satelliteTransponders()[static_cast<std::size_t>(cmp().tpList().entry(fresh).tag)];
    EXPECT_EQ(cmp().tvGrid().filter(), u);
    // The std::max allows for a grid with no visible channels, which still shows one empty row.
    EXPECT_EQ(tab->tvList()->model()->rowCount(), std::max(1, cmp().tvGrid().visibleCount()));
    // Space flips the current entry from the unchecked state that setData left to checked.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(cmp().tpList().entry(fresh).checked);
    // A double click flips it again.
    window->show();
    // The window is shown and laid out so that visualRect returns real geometry for the clicks.
    view->doItemsLayout();
    const QRect r = view->visualRect(view->currentIndex());
    // A double click arrives after the press and release of its first click.
    const QPoint at(r.right() - 10, r.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // After the single click and the double click, the tick has flipped once, from checked back to
    // unchecked.
    EXPECT_FALSE(cmp().tpList().entry(fresh).checked);

    // The footer's links.
    emit tab->tpList()->footer()->linkActivated(QStringLiteral("SelAll"));
    EXPECT_TRUE(cmp().tpList().entry(fresh).checked);
    const int all = tab->tpList()->shownCount();
    // OnlyNew works as a toggle: the first use narrows the shown entries, and the second restores
    // the full count.
    emit tab->tpList()->footer()->linkActivated(QStringLiteral("OnlyNew"));
    EXPECT_LT(tab->tpList()->shownCount(), all);
    emit tab->tpList()->footer()->linkActivated(QStringLiteral("OnlyNew"));
    EXPECT_EQ(tab->tpList()->shownCount(), all);

    // The options.
    tab->cbUpTV()->setChecked(false);
    EXPECT_FALSE(session->updateCommands().upTv());
    tab->cbUpRad()->click();
    EXPECT_FALSE(session->updateCommands().upRadio());
    EXPECT_EQ(tab->cbUpTV()->objectName(), QStringLiteral("cbUpTV"));
}

TEST_F(UpdateTabTest, TheMergeButtonIsAStepTheEditMenuUndoes) {
    loadUpdate();
    // Selects the satellite with tag 3, the new one, whose channels the start button merges.
    selectSatellite(3);
    EXPECT_EQ(tab->startButton()->text(), QStringLiteral("Start Update for New Sat"));
    const int tvRows = tab->tvList()->model()->rowCount();
    // More than one row is needed so that the drop to a single empty row after the merge shows.
    ASSERT_GT(tvRows, 1);

    // The click merges, posts message v_025 and drops the satellite from the new count. The page
    // stays where it was, and the Edit menu offers the merge as one step to undo.
    QTest::mouseClick(tab->startButton(), Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, QString::fromStdString(session->messages().text("v_025")));
    EXPECT_EQ(tab->satList()->headerText(), QStringLiteral("4 Sat. (0 new)"));
    EXPECT_EQ(tab->tvList()->model()->rowCount(), 1) << "one empty row: nothing left to merge";
    EXPECT_EQ(tab->tvList()->serviceSlotAt(0), -1);
    EXPECT_EQ(window->pc1()->currentIndex(), 2);
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuUndo"))->text(),
              QStringLiteral("Undo Merge New Sat"));

    // Undoing through the menu restores the new count, the grid's rows and the selected satellite
    // 3.
    testsupport::triggerMenu(*window, QStringLiteral("mnuUndo"));
    EXPECT_EQ(tab->satList()->headerText(), QStringLiteral("4 Sat. (1 new)"));
    EXPECT_EQ(tab->tvList()->model()->rowCount(), tvRows);
    EXPECT_EQ(cmp().selectedUpdateSatellite(), 3);
}

TEST_F(UpdateTabTest, ComparisonColoursReadInEverySkin) {
    loadUpdate();
    selectSatellite(0);
    ASSERT_GE(entryIn(EntryState::Empty), 0);
    // Runs over the built-in skins, which are those below kFileSkin; SCOPED_TRACE adds the skin's
    // name to any failure.
    for (int skin = 0; skin < SkinManager::kFileSkin; ++skin) {
        SCOPED_TRACE(SkinManager::builtInNames().at(skin).toStdString());
        ASSERT_TRUE(window->skins().apply(skin));
        // What the lists draw: every entry's text against the list's background, new, aqua and plain alike.
        for (UpdateListWidget* list : {tab->satList(), tab->tpList()}) {
            const QPalette p = list->view()->palette();
            const QColor base = p.color(QPalette::Active, QPalette::Base);
            // A list whose base lightness is below 80 counts as dark; only then must the state
            // colours pass through unchanged.
            const bool dark = base.lightness() < 80;
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex i = list->model()->index(row, 0);
                const QColor drawn = UpdateListWidget::entryTextColour(i, p, false);
                // Every row must reach kReadableContrast against Base, rows without a state colour
                // included.
                EXPECT_GE(contrastRatio(drawn, base), kReadableContrast) << row;
                const QVariant state = i.data(Qt::ForegroundRole);
                // On a light base, entryTextColour may change the state colour, so only its
                // contrast is checked there.
                if (dark && state.isValid()) {
                    EXPECT_EQ(drawn, state.value<QBrush>().color()) << "a dark list shows the colours as they are";
                }
            }
        }
        // And what is painted: the strongest pixel of an unselected entry's text reads on the background.
        window->show();
        QListView* view = tab->tpList()->view();
        view->doItemsLayout();
        const QColor base = view->palette().color(QPalette::Active, QPalette::Base);
        for (const EntryState state : {EntryState::New, EntryState::Empty, EntryState::Plain}) {
            int entry = -1;
            // Finds the first entry in the state that is not the selected one. Each miss sets
            // entry back to -1, and the loop stops at the first hit because its condition requires
            // entry < 0.
            for (int i = 0; i < cmp().tpList().count() && entry < 0; ++i) {
                const bool unselected = i != cmp().tpList().selectedIndex();
                entry = unselected && update::entryState(cmp().tpList().entry(i)) == state ? i : -1;
            }
            ASSERT_GE(entry, 0) << update::stateName(state);
            const QRect r = view->visualRect(view->model()->index(tab->tpList()->rowOf(entry), 0));
            ASSERT_TRUE(r.isValid());
            // The leftmost 10 pixels of the row are left out of the sample.
            const QImage image = view->viewport()->grab(r.adjusted(10, 0, 0, 0)).toImage();
            // Keeps the highest contrast that any pixel reaches against Base, so one readable text
            // pixel is enough to pass.
            double strongest = 1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), base));
                }
            }
            EXPECT_GE(strongest, kReadableContrast) << update::stateName(state);
        }
        // The footer's links take the skin's link colour, as far as it reads on the window.
        const QPalette w = tab->tpList()->palette();
        // The expected link colour comes from readableColour over the skin's Link, Window and
        // WindowText colours. The footer text must contain its name, in the #rrggbb form that
        // QColor::name gives.
        const QColor link =
            readableColour(w.color(QPalette::Active, QPalette::Link), w.color(QPalette::Active, QPalette::Window),
                           w.color(QPalette::Active, QPalette::WindowText));
        EXPECT_TRUE(tab->tpList()->footer()->text().contains(link.name()));
        EXPECT_GE(contrastRatio(link, w.color(QPalette::Active, QPalette::Window)), kReadableContrast);
        // The grids keep their own black background.
        const QPalette g = tab->tvList()->palette();
        // The grids use a stricter threshold of 7.0 between Text and Base, whatever the skin.
        EXPECT_GE(contrastRatio(g.color(QPalette::Text), g.color(QPalette::Base)), 7.0);
        EXPECT_FALSE(tab->grab().isNull());
    }
}

// B is current when it is removed and the selection is cleared; the reload must move the view off
// that row without emitting entryClicked.
TEST(UpdateListReload, RemovingTheCurrentEntryRunsNoHandler) {
    views::ListModel list;
    for (const char* caption : {"A", "B", "C"}) {
        views::ListEntry e;
        e.caption = caption;
        list.add(e);
    }
    list.setSelectedIndex(1);
    // The widget is built over the bare list, with no tab or session around it.
    UpdateListWidget widget(QStringLiteral("M_TpList"), list, true);
    QAbstractItemModelTester tester(widget.view()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    int clicks = 0;
    QObject::connect(&widget, &UpdateListWidget::entryClicked, [&clicks](int) { ++clicks; });
    list.remove(1);
    list.setSelectedIndex(-1);
    widget.reload();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(widget.view()->currentIndex().isValid());
}
