/*
 * Stacks three models under a QTreeView: ServiceTableModel holds the service slots, GridSortProxy
 * does header sorting and search on top of it, and GroupingProxyModel adds collapsible group rows
 * above that. Every index the view hands out belongs to the grouping proxy. serviceSlotAt
 * therefore maps it down through both proxies, and selectedServiceRows feeds drags in the order
 * rows are shown. Grouping changes recompute which columns are hidden, and the palette switches
 * between screen and print colours.
 */
#include "gui/views/ServiceGridView.h"

#include "gui/views/GridSortProxy.h"
#include "gui/views/GroupingProxyModel.h"
#include "gui/views/ServiceTableModel.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>

#include <algorithm>

namespace orbedit::gui {

ServiceGridView::ServiceGridView(const QString& objectName, const core::ChannelDatabase& db,
                                 const views::ServiceGrid& grid, int gridId, QWidget* parent)
    : QTreeView(parent) {
    setObjectName(objectName);
    m_table = new ServiceTableModel(db, grid, gridId, this);
    m_sort = new GridSortProxy(this);
    m_sort->setSourceModel(m_table);
    // Rows that come back when a search is cleared, or after a refill, take their place in the sort.
    m_sort->setDynamicSortFilter(true);
    m_grouping = new GroupingProxyModel(this);
    m_grouping->setSourceModel(m_sort);
    // Only the grid with id 12 underlines its group rows.
    m_grouping->setGroupRowsUnderlined(gridId == 12);
    setModel(m_grouping);

    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Until a header is clicked the rows keep the display order.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    // A third click on a sorted header goes back to the display order.
    header()->setSortIndicatorClearable(true);
    setSortingEnabled(true);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit headerRightClicked(shownColumnAt(pos)); });
    // Column spans are set per row, so they are set again after every reset of the grouped model.
    connect(m_grouping, &QAbstractItemModel::modelReset, this, [this] {
        // Group rows span the grid, so their text is not cut by the narrow first column.
        if (m_grouping->isGrouped()) {
            for (int r = 0; r < m_grouping->rowCount(); ++r) {
                setFirstColumnSpanned(r, QModelIndex(), true);
            }
        }
    });
    applyColumnLayout();
    applyPalette();
}

void ServiceGridView::applyColumnLayout() {
    for (int c = 0; c < views::gridcol::kCount; ++c) {
        const int w = views::kGridWidths[c];
        // Columns of width 0 are there (their texts print, sort and group) but not seen.
        setColumnHidden(c, w == 0 || c == groupColumn());
        if (w > 0) {
            setColumnWidth(c, w);
        }
    }
}

QModelIndexList ServiceGridView::selectedServiceRows() const {
    // The fallback current row is taken at column 0, so it matches the one-index-per-row form that
    // selectedRows() gives.
    QModelIndexList rows = selectionModel() != nullptr ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty() && currentIndex().isValid()) {
        rows.push_back(currentIndex().siblingAtColumn(0));
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](const QModelIndex& i) { return isGroupRow(i); }),
               rows.end());
    // Shown order: a group's rows follow their group row.
    const auto key = [](const QModelIndex& i) {
        // Top-level rows sort by their own row; children sort by their parent row, then their row.
        // For example, group row 2 keys to (2,-1), its child 1 keys to (2,1), and top-level row 3
        // keys to (3,-1), which gives the shown order.
        return i.parent().isValid() ? std::pair{i.parent().row(), i.row()} : std::pair{i.row(), -1};
    };
    std::sort(rows.begin(), rows.end(), [&](const QModelIndex& a, const QModelIndex& b) { return key(a) < key(b); });
    return rows;
}

void ServiceGridView::startDrag(Qt::DropActions supportedActions) {
    const QModelIndexList rows = selectedServiceRows();
    if (rows.isEmpty()) {
        return;
    }
    // The payload comes from the view's model, the grouping proxy, and is built from the ordered
    // rows; when it gives none, no drag starts.
    QMimeData* mime = model()->mimeData(rows);
    if (mime == nullptr) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Copy is the default action, to match setDefaultDropAction above.
    drag->exec(supportedActions, Qt::CopyAction);
}

void ServiceGridView::clearHeaderSort() {
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting the proxy on column -1 brings back the source model's order.
    m_sort->sort(-1);
}

void ServiceGridView::reload() {
    m_table->reload();
}

int ServiceGridView::serviceSlotAt(const QModelIndex& index) const {
    if (!index.isValid() || isGroupRow(index)) {
        return -1;
    }
    // A view index first maps to the sort proxy, then to the table, whose row gives the slot; an
    // index that does not map gives -1.
    const QModelIndex s = m_sort->mapToSource(m_grouping->mapToSource(index));
    return s.isValid() ? m_table->slotAt(s.row()) : -1;
}

bool ServiceGridView::isGroupRow(const QModelIndex& index) const {
    return m_grouping->isGroupRow(index);
}

void ServiceGridView::groupBy(int column) {
    m_grouping->setGroupColumn(column);
    // Expand arrows are shown only while grouped, because only then do rows have children.
    setRootIsDecorated(column >= 0);
    applyColumnLayout();
}

int ServiceGridView::groupColumn() const {
    return m_grouping->groupColumn();
}

void ServiceGridView::setSearchText(const QString& text) {
    m_sort->setSearchText(text);
}

int ServiceGridView::shownColumnAt(const QPoint& headerPos) const {
    const int logical = header()->logicalIndexAt(headerPos);
    if (logical < 0) {
        return -1;
    }
    const int g = groupColumn();
    // Columns to the right of the hidden grouped column shift left by one; for example, with group
    // column 2, header column 5 gives 4 and header column 1 gives 1.
    return g >= 0 && logical > g ? logical - 1 : logical;
}

void ServiceGridView::setPrintColours(bool on) {
    m_printColours = on;
    applyPalette();
}

void ServiceGridView::applyPalette() {
    QPalette p = palette();
    const QColor background = m_printColours ? Qt::white : Qt::black;
    const QColor text = m_printColours ? Qt::black : Qt::yellow;
    // All three colour groups get the same colours, so the grid does not change colour when its
    // window loses focus or the grid is disabled.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, background);
        p.setColor(g, QPalette::AlternateBase, background);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::WindowText, text);
    }
    setPalette(p);
}

} // namespace orbedit::gui
