#pragma once

#include "core/ChannelDatabase.h"
#include "views/ServiceGrid.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace orbedit::gui {

// One general grid (TV or radio) as a Qt table over the view model's grid rows: 16 columns, one row per
// service; texts are computed when a cell is drawn, never stored. Rows drag out as service references.
class ServiceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Sort value of a cell: a number for numeric columns, the text otherwise.
    static constexpr int SortRole = Qt::UserRole + 10;
    // Service slot of the row (-1 for the empty row of an empty grid).
    static constexpr int SlotRole = Qt::UserRole + 11;
    // Text search-as-you-type matches: name, provider and service ID.
    static constexpr int SearchRole = Qt::UserRole + 12;

    // `gridId` is the drag payload's grid id (11 TVList, 12 RadioList).
    ServiceTableModel(const core::ChannelDatabase& db, const views::ServiceGrid& grid, int gridId,
                      QObject* parent = nullptr);

    // After a fill of the grid rows: the rows that came and went are announced, every kept row as changed.
    void reload();
    // After a change of services [first, last] (`moved`: where the slots went, see app::SessionChange): the rows
    // follow their services, rows of services that left are removed, and only the rows of the services in the
    // range are announced as changed, in one signal.
    void followServices(int first, int last, const std::vector<int>* moved);
    int gridId() const { return m_gridId; }
    // Service slot of a row, -1 for the empty row of an empty grid.
    int slotAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    // Takes rows out of this view only (the Delete key of the general grids); the next fill brings them back.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    // Announces the rows that came and went between the shown rows and `rows`.
    void setRows(const std::vector<int>& rows);

    const core::ChannelDatabase& m_db;
    const views::ServiceGrid& m_grid;
    int m_gridId;
    // A row whose service left, until it is removed.
    static constexpr int kLeft = -2;

    std::vector<int> m_slots; // the rows this view shows (-1: the empty row), as last announced
};

} // namespace orbedit::gui
