#pragma once

#include "core/ChannelDatabase.h"
#include "update/UpdateGrid.h"

#include <QTreeView>

namespace orbedit::gui {

class GridSortProxy;
class UpdateGridModel;

// An update grid (`M_TVList`, `M_RadioList`): the new channels of the selected update satellite, drawn lime
// green on black whatever the skin, sorted by a click on a header. The columns that are not seen (widths 0:
// the slots, the PIDs) are there for sorting and for the merge.
class UpdateGridView : public QTreeView {
    Q_OBJECT
public:
    UpdateGridView(const QString& objectName, const core::ChannelDatabase& update, const update::UpdateGrid& grid,
                   QWidget* parent = nullptr);

    void reload();
    UpdateGridModel* gridModel() const { return m_model; }
    GridSortProxy* sortProxy() const { return m_sort; }
    // Update service slot a row of the view shows, -1 for the empty row.
    int serviceSlotAt(int viewRow) const;

private:
    UpdateGridModel* m_model = nullptr;
    GridSortProxy* m_sort = nullptr;
};

} // namespace orbedit::gui
