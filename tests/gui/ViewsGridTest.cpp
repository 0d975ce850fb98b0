/*
 * Tests the TV and radio service grids that GeneralGrids builds over the fixture's views and
 * commands: row counts and tab captions, the search box, header sorting, grouping by right-clicked
 * columns, drag payloads, row removal and screen against print colours. Each test reads the grids
 * through their item models and ServiceGridView helpers. Where the test says so, it also checks
 * that the views model underneath (tvGrid, displayOrder, filter, groupColumn) keeps or follows its
 * own state. The fixture puts a fatal QAbstractItemModelTester on each grid's model and on its
 * sort proxy, so any signal that breaks Qt's model rules ends the test at once.
 */
#include "ViewsFixture.h"

#include "core/Text.h"
#include "gui/ServiceRowsMime.h"
#include "gui/views/GeneralGrids.h"
#include "gui/views/GridSortProxy.h"
#include "gui/views/GroupingProxyModel.h"
#include "gui/views/ServiceGridView.h"
#include "gui/views/ServiceTableModel.h"
#include "views/ServiceGrid.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>

#include <memory>

using namespace orbedit;
using namespace orbedit::gui;
using orbedit::gui::test::ViewsFixture;

namespace {

class ViewsGrid : public ViewsFixture {
protected:
    // grids is declared before testers, so it is built first and the testers can watch its models
    // from the constructor body onwards.
    ViewsGrid() : grids(views, commands) {
        for (ServiceGridView* v : {grids.tvList(), grids.radioList()}) {
            // Fatal mode makes any model rule broken during a test abort the test, rather than
            // only logging a warning.
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                v->model(), QAbstractItemModelTester::FailureReportingMode::Fatal));
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                v->sortProxy(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        }
    }

    // Reads the Name column of the row that i belongs to, whatever column i is in, so callers can
    // pass an index from column 0.
    QString name(const QModelIndex& i) const { return i.siblingAtColumn(views::gridcol::Name).data().toString(); }

    GeneralGrids grids;
    // Destroyed before grids because members are torn down in reverse order, so no tester outlives
    // the models it watches.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

} // namespace

TEST_F(ViewsGrid, RowsFollowTheDisplayOrderWithCountsInTheTabCaptions) {
    ServiceGridView* tv = grids.tvList();
    // The fixture database gives 36 TV services and 4 radio services; ASSERT stops the test before
    // later index() calls could point past the rows.
    ASSERT_EQ(tv->model()->rowCount(), 36);
    ASSERT_EQ(grids.radioList()->model()->rowCount(), 4);
    EXPECT_EQ(tv->model()->columnCount(), 16);
    // Captions begin with a blank and then the count, and they are checked as whole strings.
    EXPECT_EQ(grids.pgList()->tabText(0), QStringLiteral(" 36 TV channels/Data"));
    EXPECT_EQ(grids.pgList()->tabText(1), QStringLiteral(" 4 Radio Channels"));
    const QModelIndex first = tv->model()->index(0, views::gridcol::Name);
    EXPECT_EQ(first.data().toString(), QStringLiteral("Channel 0 HD"));
    // serviceSlotAt maps a grid row back to the service's slot in the database; the first row in
    // display order is slot 0.
    EXPECT_EQ(tv->serviceSlotAt(first), 0);
    EXPECT_EQ(tv->model()->index(0, views::gridcol::Ca).data().toString(), QStringLiteral("$"));
    // The Ca column is centred on top of holding "$" for a scrambled service.
    EXPECT_EQ(tv->model()->index(0, views::gridcol::Ca).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(tv->model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Provider"));
    // Columns 4, 5 and 9 to 15 are there but not seen.
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(tv->isColumnHidden(c), c == 4 || c == 5 || c >= 9) << c;
    }
}

TEST_F(ViewsGrid, EmptyGridKeepsOneRowThatIsNoService) {
    // Showing only locked services leaves the radio grid with nothing, because the single locked
    // service (slot 0) is the first TV row.
    commands.rgSortClick(views::KindLocked); // slot 0 is the only locked service (0 % 97)
    grids.reload();
    ServiceGridView* radio = grids.radioList();
    // An empty grid still has one placeholder row; it maps to slot -1, cannot be dragged and gives
    // no mime data, while the caption counts 0.
    ASSERT_EQ(radio->model()->rowCount(), 1);
    const QModelIndex row = radio->model()->index(0, 1);
    EXPECT_EQ(radio->serviceSlotAt(row), -1);
    EXPECT_FALSE(radio->model()->flags(row).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_EQ(radio->model()->mimeData({row}), nullptr);
    EXPECT_EQ(grids.pgList()->tabText(1), QStringLiteral(" 0 Radio Channels"));
}

TEST_F(ViewsGrid, HeaderSortingChangesTheViewOnly) {
    ServiceGridView* tv = grids.tvList();
    tv->sortByColumn(views::gridcol::ServiceId, Qt::DescendingOrder);
    // A descending sort on service id puts slot 38 first.
    EXPECT_EQ(tv->serviceSlotAt(tv->model()->index(0, 0)), 38);
    tv->sortByColumn(views::gridcol::Name, Qt::AscendingOrder);
    // Numeric collation: "Channel 2" before "Channel 10".
    QStringList names;
    for (int r = 0; r < 4; ++r) {
        names << name(tv->model()->index(r, 0));
    }
    // Slot 0 keeps its " HD" suffix and still sorts first.
    EXPECT_EQ(names, (QStringList{"Channel 0 HD", "Channel 1", "Channel 2", "Channel 3"}));
    // Sorting happens only in the view: the grid's slots and the display order in the views model
    // are unchanged.
    EXPECT_EQ(views.tvGrid().serviceSlots().front(), 0);
    EXPECT_EQ(views.displayOrder().at(1), 1);
}

TEST_F(ViewsGrid, SearchNarrowsByNameProviderOrServiceId) {
    ServiceGridView* tv = grids.tvList();
    struct Case {
        const char* text;
        int rows;
    };
    // Each case pairs a search text with the rows it should leave; lower-case "channel 1" matching
    // "Channel 1" names shows that case is ignored, and "" brings back all 36.
    const Case cases[] = {{"channel 1", 10}, {"bbc", 4}, {"1017", 1}, {"", 36}, {"nothing like it", 0}};
    for (const Case& c : cases) {
        // Setting the text is enough; the grid narrows without any further call.
        grids.searchBox()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(tv->model()->rowCount(), c.rows) << c.text;
    }
    // The view filter is not touched.
    EXPECT_EQ(views.filter(), views::ViewFilter{});
}

TEST_F(ViewsGrid, ASortedGridStaysSortedThroughSearchesAndKindsTakeTheSortBack) {
    ServiceGridView* tv = grids.tvList();
    // Gives the slot of each shown row from top to bottom, so a sort can be compared before and
    // after a search.
    const auto shownSlots = [tv] {
        std::vector<int> out;
        for (int r = 0; r < tv->model()->rowCount(); ++r) {
            out.push_back(tv->serviceSlotAt(tv->model()->index(r, 0)));
        }
        return out;
    };
    tv->sortByColumn(views::gridcol::ServiceId, Qt::DescendingOrder);
    const std::vector<int> sorted = shownSlots();
    grids.searchBox()->setText(QStringLiteral("channel 1"));
    // While a search hides rows, the caption gives shown of total: 10 of 36.
    EXPECT_EQ(grids.pgList()->tabText(0), QStringLiteral(" 10 of 36 TV channels/Data")) << "shown of total";
    grids.searchBox()->clear();
    EXPECT_EQ(shownSlots(), sorted) << "rows that come back take their place in the sort";
    EXPECT_EQ(grids.pgList()->tabText(0), QStringLiteral(" 36 TV channels/Data"));

    // Dragged rows land in the order shown.
    tv->selectionModel()->select(tv->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 3 is selected before row 1, yet the payload below lists row 1 first, so the order comes
    // from the rows' places on screen and not from the order of selection.
    tv->selectionModel()->select(tv->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<QMimeData> mime(tv->model()->mimeData(tv->selectedServiceRows()));
    servicerows::Payload p;
    ASSERT_TRUE(servicerows::decode(mime->data(servicerows::kMimeType), p));
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(p.rows[0].slot, sorted[1]);
    EXPECT_EQ(p.rows[1].slot, sorted[3]);

    // A third click on the header, or a sort kind of the options, goes back to the display order.
    tv->header()->setSortIndicator(views::gridcol::ServiceId, Qt::AscendingOrder);
    tv->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // With no sort column the rows go back to the order of the views model's TV grid.
    EXPECT_EQ(shownSlots(), views.tvGrid().serviceSlots());
    tv->sortByColumn(views::gridcol::Name, Qt::DescendingOrder);
    // clearHeaderSort also puts the header indicator back to -1, which is the path taken when a
    // sort kind is picked in the options.
    grids.clearHeaderSort();
    EXPECT_EQ(tv->header()->sortIndicatorSection(), -1);
    EXPECT_EQ(shownSlots(), views.tvGrid().serviceSlots());
    // A clearable indicator is what lets the third header click drop the sort.
    EXPECT_TRUE(tv->header()->isSortIndicatorClearable());
}

TEST_F(ViewsGrid, AnotherFileStartsWithoutSearchSortOrGrouping) {
    ServiceGridView* tv = grids.tvList();
    grids.searchBox()->setText(QStringLiteral("bbc"));
    tv->sortByColumn(views::gridcol::Name, Qt::DescendingOrder);
    // A right click on a column's cell groups by that column; the views model records the grouped
    // column as well.
    grids.TVListRightClickCell(views::gridcol::Lock);
    ASSERT_GE(views.groupColumn(), 0);
    // resetForNewFile clears the search text, the header sort and the grouping in both the grid
    // and the views model, so every row shows again.
    grids.resetForNewFile();
    EXPECT_TRUE(grids.searchBox()->text().isEmpty());
    EXPECT_EQ(tv->header()->sortIndicatorSection(), -1);
    EXPECT_EQ(views.groupColumn(), -1);
    EXPECT_EQ(tv->groupColumn(), -1);
    EXPECT_EQ(tv->model()->rowCount(), 36);
}

TEST_F(ViewsGrid, GroupingByHeaderRightClicksShiftsPastTheGroupedColumn) {
    ServiceGridView* tv = grids.tvList();
    QHeaderView* header = tv->header();
    // A 1200-pixel header gives each shown section its own place, so the clicks below land where
    // expected.
    header->resize(1200, header->height());
    const auto clickOn = [&](int logical) {
        // Three pixels inside the section's left edge, so shownColumnAt returns that section and
        // not its neighbour.
        const QPoint pos(header->sectionViewportPosition(logical) + 3, 3);
        // clickOn turns a logical column into a screen position and back, as a user's click would.
        grids.TVListRightClickCell(tv->shownColumnAt(pos));
    };
    clickOn(views::gridcol::Ca);
    ASSERT_EQ(tv->groupColumn(), views::gridcol::Ca);
    // Grouping one grid groups the radio grid by the same column.
    EXPECT_EQ(grids.radioList()->groupColumn(), views::gridcol::Ca);
    // The grouped column is hidden, because its value already appears in each group row.
    EXPECT_TRUE(tv->isColumnHidden(views::gridcol::Ca));
    // Scrambled ("$") and clear (" ") services, in order of first appearance.
    ASSERT_EQ(tv->model()->rowCount(), 2);
    const QModelIndex group = tv->model()->index(0, 0);
    EXPECT_TRUE(tv->isGroupRow(group));
    EXPECT_EQ(tv->serviceSlotAt(group), -1);
    EXPECT_FALSE(tv->model()->flags(group).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_FALSE(tv->isExpanded(group));
    // A group row shows the value and the number of services in the group: "$" with 10 services
    // gives "$ (10)".
    EXPECT_EQ(group.data().toString(), QStringLiteral("$ (10)"));
    const QModelIndex child = tv->model()->index(0, 0, group);
    EXPECT_FALSE(tv->isGroupRow(child));
    // Children keep the display order, so the first scrambled child is slot 0.
    EXPECT_EQ(tv->serviceSlotAt(child), 0);

    // The third shown column of the grouped grid is "Lock", grid column 3.
    clickOn(views::gridcol::Lock);
    EXPECT_EQ(tv->groupColumn(), views::gridcol::Lock);
    // Grouping by another column shows the previous grouped column again.
    EXPECT_FALSE(tv->isColumnHidden(views::gridcol::Ca));

    // The expand button opens the group rows and the contract button closes them again.
    grids.BtnExpandClick();
    EXPECT_TRUE(tv->isExpanded(tv->model()->index(0, 0)));
    grids.BtnContractClick();
    EXPECT_FALSE(tv->isExpanded(tv->model()->index(0, 0)));
    grids.UnGroupBtnClick();
    EXPECT_EQ(tv->groupColumn(), -1);
    EXPECT_EQ(tv->model()->rowCount(), 36);
    // Once ungrouped, the views model turns the group buttons off.
    EXPECT_FALSE(views.groupButtonsEnabled());
}

TEST_F(ViewsGrid, GroupingSurvivesARefill) {
    grids.TVListRightClickCell(views::gridcol::Provider);
    // The kind change and reload refill the grid without dropping the grouping by Provider.
    commands.rgSortClick(views::KindScrambled);
    grids.reload();
    ServiceGridView* tv = grids.tvList();
    EXPECT_EQ(tv->groupColumn(), views::gridcol::Provider);
    int services = 0;
    // Adds up the children of every group row, since top-level rows are groups here.
    for (int g = 0; g < tv->model()->rowCount(); ++g) {
        services += tv->model()->rowCount(tv->model()->index(g, 0));
    }
    // The 10 services come from the scrambled kind over the fixture data.
    EXPECT_EQ(services, 10); // every fourth of 40, none of them radio
}

TEST_F(ViewsGrid, DraggingSelectedRowsCarriesTheirSlots) {
    ServiceGridView* tv = grids.tvList();
    tv->selectionModel()->select(tv->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 2 and 0 are selected in that order; the payload lists them as 0 then 2, the order
    // shown.
    tv->selectionModel()->select(tv->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<QMimeData> mime(tv->model()->mimeData(tv->selectedServiceRows()));
    ASSERT_NE(mime, nullptr);
    servicerows::Payload p;
    ASSERT_TRUE(servicerows::decode(mime->data(servicerows::kMimeType), p));
    // The payload names database 0 and the TV list as its source, so a drop target can tell where
    // the rows came from.
    EXPECT_EQ(p.database, 0);
    EXPECT_EQ(p.sourceGrid, servicerows::TVList);
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(p.rows[0].slot, 0);
    EXPECT_EQ(p.rows[1].slot, 2);
    EXPECT_EQ(p.rows[1].name, QByteArray("Channel 2"));
    // The satellite field carries the satellite's index rather than its name.
    EXPECT_EQ(p.rows[1].satellite, db.satellite(db.transponder(2).satellite()).index());
    EXPECT_TRUE(tv->model()->supportedDragActions().testFlag(Qt::CopyAction));

    // Grouped: a selection that holds a group row drags only the services.
    grids.TVListRightClickCell(views::gridcol::Lock);
    const QModelIndex group = tv->model()->index(1, 0); // the unlocked services
    const QModelIndex child = tv->model()->index(1, 0, group);
    // With a group row and one of its children selected, only the child's slot goes into the
    // payload.
    std::unique_ptr<QMimeData> grouped(tv->model()->mimeData({group, child}));
    ASSERT_NE(grouped, nullptr);
    ASSERT_TRUE(servicerows::decode(grouped->data(servicerows::kMimeType), p));
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(p.rows[0].slot, tv->serviceSlotAt(child));
    // A selection of group rows alone gives no mime data at all.
    EXPECT_EQ(tv->model()->mimeData({group}), nullptr);
}

TEST_F(ViewsGrid, RemovingARowTakesItOutOfThisViewOnly) {
    ServiceGridView* tv = grids.tvList();
    tv->setCurrentIndex(tv->model()->index(5, 1));
    const int currentSlot = tv->serviceSlotAt(tv->currentIndex());
    // Removing row 1 takes out slot 1, so slot 2 moves up to row 1.
    ASSERT_TRUE(tv->model()->removeRows(1, 1));
    EXPECT_EQ(tv->model()->rowCount(), 35);
    EXPECT_EQ(tv->serviceSlotAt(tv->model()->index(1, 0)), 2);
    // The rest of the view stays where it was.
    EXPECT_EQ(tv->serviceSlotAt(tv->currentIndex()), currentSlot);
    // The removal is only in this view: the views model still counts 36 and the database still
    // holds 40 services.
    EXPECT_EQ(views.tvGrid().serviceCount(), 36);
    EXPECT_EQ(db.serviceCount(), 40);
    grids.TVListRightClickCell(views::gridcol::Lock);
    // Top-level rows are group rows once grouped, and removeRows refuses them.
    EXPECT_FALSE(tv->model()->removeRows(0, 1)); // a group row
    const QModelIndex group = tv->model()->index(1, 0);
    const int before = tv->model()->rowCount(group);
    // A child row under a group can be removed, and its group's count drops by one.
    ASSERT_TRUE(tv->model()->removeRows(0, 1, group));
    EXPECT_EQ(tv->model()->rowCount(tv->model()->index(1, 0)), before - 1);
    // The next fill brings the rows back.
    commands.BtnRefreshClick();
    grids.reload();
    grids.UnGroupBtnClick();
    EXPECT_EQ(tv->model()->rowCount(), 36);
}

TEST_F(ViewsGrid, ScreenAndPrintColours) {
    ServiceGridView* tv = grids.tvList();
    // On screen the grid is yellow on black; print colours switch it to black on white, and
    // turning them off goes back.
    EXPECT_EQ(tv->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(tv->palette().color(QPalette::Text), QColor(Qt::yellow));
    tv->setPrintColours(true);
    EXPECT_EQ(tv->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(tv->palette().color(QPalette::Text), QColor(Qt::black));
    tv->setPrintColours(false);
    EXPECT_EQ(tv->palette().color(QPalette::Base), QColor(Qt::black));
}
