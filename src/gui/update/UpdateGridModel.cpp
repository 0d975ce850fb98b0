/*
 * Presents an update grid's visible rows as a table whose cells are read from the update database
 * each time they are drawn. The model keeps the rows it last announced. reload diffs them against
 * the grid's current rows, announces one removal and one insertion around the span that differs,
 * then marks every cell changed. data serves the display, sort, slot, search and alignment roles.
 * A row whose slot is outside the database shows blank and reports slot -1.
 */
#include "gui/update/UpdateGridModel.h"

#include "core/Text.h"
#include "gui/RowDiff.h"
#include "gui/views/ServiceTableModel.h"

#include <functional>

namespace orbedit::gui {

namespace {

// Never empty: when the filter shows no row, one default-built row stands in. data draws it blank
// as long as its slot is outside the database.
std::vector<update::UpdateGridRow> shownRows(const update::UpdateGrid& grid) {
    std::vector<update::UpdateGridRow> rows = grid.visibleRows();
    if (rows.empty()) {
        rows.push_back(update::UpdateGridRow{});
    }
    return rows;
}

} // namespace

UpdateGridModel::UpdateGridModel(const core::ChannelDatabase& update, const update::UpdateGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), m_update(update), m_grid(grid), m_rows(shownRows(grid)) {}

void UpdateGridModel::reload() {
    const std::vector<update::UpdateGridRow> rows = shownRows(m_grid);
    // The result is a single splice at d.first: d.removed old rows go and d.inserted new rows
    // come. For example, old A B C D and new A X D would give first 1, removed 2, inserted 1.
    const RowSplice d = diffRows(m_rows, rows, std::equal_to<>());
    if (d.removed > 0) {
        // Removal runs first, so d.first still marks the same place in m_rows for the insertion
        // that follows.
        beginRemoveRows({}, d.first, d.first + d.removed - 1);
        m_rows.erase(m_rows.begin() + d.first, m_rows.begin() + d.first + d.removed);
        endRemoveRows();
    }
    if (d.inserted > 0) {
        beginInsertRows({}, d.first, d.first + d.inserted - 1);
        // The new rows are copied from the same offset in the new list, which leaves m_rows equal
        // to rows.
        m_rows.insert(m_rows.begin() + d.first, rows.begin() + d.first, rows.begin() + d.first + d.inserted);
        endInsertRows();
    }
    // The same slots may name other channels after a new update file or an undo.
    emit dataChanged(index(0, 0), index(rowCount() - 1, update::ugridcol::kCount - 1));
}

int UpdateGridModel::slotAt(int row) const {
    // Negative or too-large rows give -1 instead of reading past m_rows.
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)].service : -1;
}

int UpdateGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int UpdateGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : update::ugridcol::kCount;
}

QVariant UpdateGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= update::ugridcol::kCount) {
        return {};
    }
    const update::UpdateGridRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    // Any slot the database does not have counts as empty. No role reads a service for such a row.
    const bool empty = row.service < 0 || row.service >= m_update.serviceCount();
    switch (role) {
    case Qt::DisplayRole:
        return empty ? QString() : QString::fromStdString(update::updateGridCellText(m_update, row, column));
    case ServiceTableModel::SortRole:
        if (empty) {
            return {};
        }
        // Numeric columns sort as 64-bit integers, so 10 follows 9 instead of 1.
        if (update::updateGridColumnIsNumeric(column)) {
            return QVariant::fromValue<qlonglong>(update::updateGridCellNumber(m_update, row, column));
        }
        return QString::fromStdString(update::updateGridCellText(m_update, row, column));
    case ServiceTableModel::SlotRole:
        return empty ? -1 : row.service;
    case ServiceTableModel::SearchRole: {
        if (empty) {
            return QString();
        }
        const core::ServiceRecord& s = m_update.service(row.service);
        // The search text is name, provider and service id, each on its own line. The names are
        // converted from CP1252 to UTF-8 first.
        return QString::fromStdString(core::cp1252ToUtf8(s.serviceName()) + "\n" +
                                      core::cp1252ToUtf8(s.providerName()) + "\n" + std::to_string(s.serviceId()));
    }
    case Qt::TextAlignmentRole:
        // The Ca and Lock columns are centred; all others are left-aligned and vertically centred.
        if (column == update::ugridcol::Ca || column == update::ugridcol::Lock) {
            return int(Qt::AlignCenter);
        }
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant UpdateGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < update::ugridcol::kCount) {
        // Only horizontal display headers within the column count come from the table. Everything
        // else falls back to the base class.
        return QString::fromLatin1(update::kUpdateGridHeaders[static_cast<std::size_t>(section)]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace orbedit::gui
