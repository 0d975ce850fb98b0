#pragma once

#include "core/ChannelDatabase.h"
#include "update/UpdateGrid.h"

#include <QAbstractTableModel>

#include <vector>

namespace orbedit::gui {

// An update grid (`M_TVList` or `M_RadioList`) as a Qt table: the rows the grid shows through its transponder
// filter, 16 columns read from the update database when drawn. An empty grid keeps one empty row, which names
// no channel. The sort, slot and search roles are those of the general grids, so the same sort proxy serves.
class UpdateGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    UpdateGridModel(const core::ChannelDatabase& update, const update::UpdateGrid& grid, QObject* parent = nullptr);

    // Announces the rows that came and went since the last reload, and the kept rows as changed.
    void reload();
    // Update service slot of a row, -1 for the empty row.
    int slotAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const core::ChannelDatabase& m_update;
    const update::UpdateGrid& m_grid;
    std::vector<update::UpdateGridRow> m_rows; // as last announced
};

} // namespace orbedit::gui
