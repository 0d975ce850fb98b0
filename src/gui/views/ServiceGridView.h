#pragma once

#include "core/ChannelDatabase.h"
#include "views/ServiceGrid.h"

#include <QPalette>
#include <QTreeView>

namespace orbedit::gui {

class GridSortProxy;
class GroupingProxyModel;
class ServiceTableModel;

// A general grid (`TVList` or `RadioList`): the service table, header-click sorting, search, grouping with
// collapsible group rows, whole-row drag out. Screen colours black and yellow; print colours while bound to
// the print dialogs.
//
// For the commands on a grid's current row:
// - serviceSlotAt(index) gives the service slot a row shows, or -1 for a group row or the empty row;
// - isGroupRow(index) tells group rows, which are never services;
// - the model's removeRows takes a row out of this view only (the database keeps the service).
class ServiceGridView : public QTreeView {
    Q_OBJECT
public:
    // `gridId`: 11 for TVList, 12 for RadioList (drag payload ids).
    ServiceGridView(const QString& objectName, const core::ChannelDatabase& db, const views::ServiceGrid& grid,
                    int gridId, QWidget* parent = nullptr);

    void reload();
    int serviceSlotAt(const QModelIndex& index) const;
    bool isGroupRow(const QModelIndex& index) const;

    // Grouping by a grid column (-1 ungroups); the grouped column is not shown while grouped.
    void groupBy(int column);
    int groupColumn() const;
    void setSearchText(const QString& text);

    // Screen colours (black, yellow) or print colours (white, black).
    void setPrintColours(bool on);
    bool hasPrintColours() const { return m_printColours; }

    ServiceTableModel* tableModel() const { return m_table; }
    GridSortProxy* sortProxy() const { return m_sort; }
    GroupingProxyModel* groupingProxy() const { return m_grouping; }

    // Column the header shows at `pos` counted as the grouped grid counts them (the grouped column is not
    // among them), as the grouping handler expects.
    int shownColumnAt(const QPoint& headerPos) const;

    // The selected service rows (group rows left out) in the order they are shown; the current row when
    // nothing is selected.
    QModelIndexList selectedServiceRows() const;
    // Back to the display order: no header sort.
    void clearHeaderSort();

signals:
    // A right click on the header, with the shown column under the mouse.
    void headerRightClicked(int shownColumn);

protected:
    // Dragged rows land in the order shown.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void applyColumnLayout();
    void applyPalette();

    ServiceTableModel* m_table = nullptr;
    GridSortProxy* m_sort = nullptr;
    GroupingProxyModel* m_grouping = nullptr;
    bool m_printColours = false;
};

} // namespace orbedit::gui
