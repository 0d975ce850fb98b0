/*
 * Presents a views::ServiceGrid as a flat table, where each row holds one service slot and an
 * empty grid shows a single row with slot -1. m_slots mirrors the grid's slots, and setRows brings
 * it in line with a new list through one removal and one insertion at the point diffRows finds, so
 * views keep the rows that did not change. reload() copies the grid and repaints every row.
 * followServices first carries rows through a renumbering of slots, then repaints only the rows
 * whose services changed. Cell texts, sort keys and search text come from the database, and
 * mimeData encodes whole rows for drags.
 */
#include "gui/views/ServiceTableModel.h"

#include "core/Text.h"
#include "gui/RowDiff.h"
#include "gui/ServiceRowsMime.h"
#include "views/ViewTexts.h"

#include <QMimeData>

#include <algorithm>
#include <functional>
#include <set>

namespace orbedit::gui {

namespace {

// An empty grid keeps one empty data row, which names no service.
std::vector<int> rowsOf(const std::vector<int>& serviceSlots) {
    // For example, an empty slot list gives {-1}; that row shows empty texts and cannot be dragged
    // or removed.
    return serviceSlots.empty() ? std::vector<int>{-1} : serviceSlots;
}

} // namespace

ServiceTableModel::ServiceTableModel(const core::ChannelDatabase& db, const views::ServiceGrid& grid, int gridId,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_grid(grid), m_gridId(gridId), m_slots(rowsOf(grid.serviceSlots())) {}

void ServiceTableModel::reload() {
    setRows(rowsOf(m_grid.serviceSlots()));
    // Services that kept their rows may have changed.
    emit dataChanged(index(0, 0), index(rowCount() - 1, views::gridcol::kCount - 1));
}

// `moved`, when given, maps each old slot to its new slot, with a negative value for a service
// that is gone; `first` to `last` is the range of slots whose contents changed.
void ServiceTableModel::followServices(int first, int last, const std::vector<int>* moved) {
    if (moved != nullptr) {
        // Rows keep their services through the renumbering; the rows of services that left go, run by run.
        for (int& slot : m_slots) {
            // The empty row's -1, and slots beyond the map, are left as they are.
            if (slot >= 0 && slot < static_cast<int>(moved->size())) {
                slot = (*moved)[static_cast<std::size_t>(slot)];
                slot = slot < 0 ? kLeft : slot;
            }
        }
        // Runs are removed bottom-up, so the row numbers above each run stay valid. For example,
        // [kLeft, 5, kLeft, kLeft] removes rows 2 to 3 first, then row 0.
        for (int row = rowCount() - 1; row >= 0;) {
            if (m_slots[static_cast<std::size_t>(row)] != kLeft) {
                --row;
                continue;
            }
            int top = row;
            while (top > 0 && m_slots[static_cast<std::size_t>(top - 1)] == kLeft) {
                --top;
            }
            beginRemoveRows({}, top, row);
            m_slots.erase(m_slots.begin() + top, m_slots.begin() + row + 1);
            endRemoveRows();
            row = top - 1;
        }
    }
    const std::vector<int> rows = rowsOf(m_grid.serviceSlots());
    // The splice is computed here on the same inputs setRows uses, to learn which rows it is about
    // to insert: views already learn of those through the insertion, so they are left out of
    // dataChanged.
    const RowSplice d = diffRows(m_slots, rows, std::equal_to<>());
    setRows(rows);
    int firstRow = -1;
    int lastRow = -1;
    for (int row = 0; row < rowCount(); ++row) {
        const int slot = m_slots[static_cast<std::size_t>(row)];
        const bool announced = row >= d.first && row < d.first + d.inserted;
        // Only existing rows showing a slot in first..last count; a single dataChanged covers the
        // span from the first to the last of them, including any rows in between.
        if (!announced && slot >= first && slot <= last) {
            firstRow = firstRow < 0 ? row : firstRow;
            lastRow = row;
        }
    }
    if (firstRow >= 0) {
        emit dataChanged(index(firstRow, 0), index(lastRow, views::gridcol::kCount - 1));
    }
}

void ServiceTableModel::setRows(const std::vector<int>& rows) {
    // Removal comes before insertion at the same d.first, and the inserted slots are copied from
    // the same positions in `rows`; this relies on the entries before d.first already matching.
    const RowSplice d = diffRows(m_slots, rows, std::equal_to<>());
    if (d.removed > 0) {
        beginRemoveRows({}, d.first, d.first + d.removed - 1);
        m_slots.erase(m_slots.begin() + d.first, m_slots.begin() + d.first + d.removed);
        endRemoveRows();
    }
    if (d.inserted > 0) {
        beginInsertRows({}, d.first, d.first + d.inserted - 1);
        m_slots.insert(m_slots.begin() + d.first, rows.begin() + d.first, rows.begin() + d.first + d.inserted);
        endInsertRows();
    }
}

int ServiceTableModel::slotAt(int row) const {
    // An out-of-range row reads as -1, the same as the empty row.
    return row >= 0 && row < static_cast<int>(m_slots.size()) ? m_slots[row] : -1;
}

int ServiceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_slots.size());
}

bool ServiceTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    const int n = static_cast<int>(m_slots.size());
    // The empty row cannot be removed. Removing the last service leaves the -1 row through rowsOf,
    // and the grid is not changed, so the next reload() brings the rows back.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > n || slotAt(row) < 0) {
        return false;
    }
    std::vector<int> rows = m_slots;
    rows.erase(rows.begin() + row, rows.begin() + row + count);
    setRows(rowsOf(rows));
    return true;
}

int ServiceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : views::gridcol::kCount;
}

QVariant ServiceTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int slot = slotAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The empty row shows blank cells.
        return slot < 0 ? QString() : QString::fromStdString(views::gridCellText(m_db, slot, column));
    case SortRole:
        if (slot < 0) {
            return QVariant();
        }
        // Numeric columns sort by number, so 10 comes after 9 instead of before it.
        if (views::gridColumnIsNumeric(column)) {
            return QVariant::fromValue<qlonglong>(views::gridCellNumber(m_db, slot, column));
        }
        return QString::fromStdString(views::gridCellText(m_db, slot, column));
    case SlotRole:
        // Gives -1 for the empty row.
        return slot;
    case SearchRole: {
        if (slot < 0) {
            return QString();
        }
        const core::ServiceRecord& s = m_db.service(slot);
        // The search text is the service name, the provider name and the service id, separated by
        // newlines, with the names converted by core::cp1252ToUtf8.
        return QString::fromStdString(core::cp1252ToUtf8(s.serviceName()) + "\n" +
                                      core::cp1252ToUtf8(s.providerName()) + "\n" + std::to_string(s.serviceId()));
    }
    case Qt::TextAlignmentRole:
        // The Ca and Lock columns are centred; every other column is left-aligned and vertically
        // centred.
        if (column == views::gridcol::Ca || column == views::gridcol::Lock) {
            return int(Qt::AlignCenter);
        }
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ServiceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < views::gridcol::kCount) {
        return QString::fromLatin1(views::kGridHeaders[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ServiceTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only rows that show a service can be dragged.
    if (slotAt(index.row()) >= 0) {
        f |= Qt::ItemIsDragEnabled;
    }
    return f;
}

QStringList ServiceTableModel::mimeTypes() const {
    return {servicerows::kMimeType};
}

QMimeData* ServiceTableModel::mimeData(const QModelIndexList& indexes) const {
    // Whole rows: every selected cell names its row once, in the order given (the order the user sees, which a
    // sorted or grouped grid tells through its proxies).
    std::vector<int> rows;
    std::set<int> seen;
    for (const QModelIndex& i : indexes) {
        // Only indexes of this model itself count, and `seen` keeps one entry per row however many
        // of its cells are selected.
        if (i.isValid() && i.model() == this && slotAt(i.row()) >= 0 && seen.insert(i.row()).second) {
            rows.push_back(i.row());
        }
    }
    if (rows.empty()) {
        return nullptr;
    }
    servicerows::Payload payload;
    payload.database = 0;
    payload.sourceGrid = m_gridId;
    for (int row : rows) {
        const int slot = slotAt(row);
        const core::ServiceRecord& s = m_db.service(slot);
        servicerows::Row r;
        r.slot = slot;
        const views::ServicePlace place = views::placeOf(m_db, s);
        // A service with no satellite placement is sent with satellite 0.
        r.satellite = place.satellite >= 0 ? m_db.satellite(place.satellite).index() : 0;
        r.name = QByteArray::fromStdString(s.serviceName());
        payload.sourceRows.push_back(row + 1); // grid rows count the header row
        payload.rows.push_back(r);
    }
    auto* mime = new QMimeData;
    mime->setData(servicerows::kMimeType, servicerows::encode(payload));
    return mime;
}

Qt::DropActions ServiceTableModel::supportedDragActions() const {
    // Both copy and move are offered, and startDrag in the view picks copy as the default.
    return Qt::CopyAction | Qt::MoveAction;
}

} // namespace orbedit::gui
