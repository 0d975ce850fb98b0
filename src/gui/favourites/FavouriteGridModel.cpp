#include "gui/favourites/FavouriteGridModel.h"

#include "app/EditorSession.h"
#include "favourites/FavouriteColumns.h"
#include "favourites/PopFavRules.h"
#include "gui/ServiceRowsMime.h"

#include <QMimeData>

#include <set>

namespace orbedit::gui {

namespace grid = favourites::grid;
using favourites::FavouriteColumns;
using favourites::FavouriteRow;

namespace {

const std::string kUpdateMark = "(*)";

bool isMainOrBin(int id) {
    return grid::isMainList(id) || id == grid::kBin;
}

// A dragged row as a working row. "(*)" rows always name update services; other rows name services of the
// payload's database, and a service of the update database becomes a "(*)" row in a main list.
FavouriteRow toWorkingRow(const servicerows::Row& r, int database) {
    FavouriteRow row;
    row.name = r.name.toStdString();
    row.slot = r.slot;
    row.satellite = r.satellite;
    row.fromUpdate = row.name.rfind(kUpdateMark, 0) == 0;
    if (database == 1 && !row.fromUpdate && !row.name.empty()) {
        row.name = kUpdateMark + row.name;
        row.fromUpdate = true;
    }
    return row;
}

} // namespace

FavouriteGridModel::FavouriteGridModel(app::EditorSession& session, int gridId, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_gridId(gridId) {}

bool FavouriteGridModel::isUpdateList() const {
    return grid::isUpdateList(m_gridId);
}

favourites::FavouriteGrid& FavouriteGridModel::workingGrid() {
    if (isUpdateList()) {
        return m_session.updateFavourites().grid(m_gridId - grid::kUpdateFavList1);
    }
    return m_session.favourites().grid(m_gridId - grid::kFavList1);
}

const favourites::FavouriteGrid& FavouriteGridModel::workingGrid() const {
    return const_cast<FavouriteGridModel*>(this)->workingGrid();
}

void FavouriteGridModel::change(const std::function<void()>& op, FavouriteGridModel* other) {
    if (other == this) {
        other = nullptr;
    }
    beginResetModel();
    if (other != nullptr) {
        other->beginResetModel();
    }
    op();
    if (other != nullptr) {
        other->endResetModel();
    }
    endResetModel();
}

std::vector<int> FavouriteGridModel::shiftRows(const std::vector<int>& rows, int delta) {
    std::vector<int> moved;
    change([&] { moved = workingGrid().shiftRows(rows, delta); });
    return moved;
}

int FavouriteGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : workingGrid().dataRowCount();
}

int FavouriteGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FavouriteColumns::kCount;
}

QVariant FavouriteGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !workingGrid().validPosition(index.row())) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return FavouriteColumns::centred(index.column()) ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const FavouriteColumns::Texts texts =
        FavouriteColumns::texts(workingGrid().rows()[index.row()], m_session.mainDb(), m_session.updateDb());
    if (role == Qt::ToolTipRole) {
        if (index.column() != FavouriteColumns::Name || texts[FavouriteColumns::Provider].empty()) {
            return {};
        }
        return QString::fromStdString(texts[FavouriteColumns::Provider] + "\n" + texts[7] + "\n" + texts[8]);
    }
    return QString::fromStdString(texts[index.column()]);
}

QVariant FavouriteGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= FavouriteColumns::kCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return QString::fromLatin1(FavouriteColumns::headers()[section]);
    }
    if (role == Qt::TextAlignmentRole && FavouriteColumns::centred(section)) {
        return int(Qt::AlignCenter);
    }
    return {};
}

Qt::ItemFlags FavouriteGridModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags drop = isUpdateList() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    if (!index.isValid()) {
        return drop; // below the last row: the rows go to the end
    }
    return drop | Qt::ItemNeverHasChildren | Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

bool FavouriteGridModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count <= 0 || row < 0 || row + count > rowCount()) {
        return false;
    }
    std::vector<int> positions;
    for (int r = row; r < row + count; ++r) {
        positions.push_back(r);
    }
    change([&] { workingGrid().removeRows(positions); });
    return true;
}

QStringList FavouriteGridModel::mimeTypes() const {
    return {servicerows::kMimeType};
}

QMimeData* FavouriteGridModel::mimeData(const QModelIndexList& indexes) const {
    std::set<int> rows;
    for (const QModelIndex& i : indexes) {
        if (i.isValid() && workingGrid().validPosition(i.row())) {
            rows.insert(i.row());
        }
    }
    if (rows.empty()) {
        return nullptr;
    }
    servicerows::Payload p;
    // Rows of these grids name main services, or update services under the "(*)" mark.
    p.database = 0;
    p.sourceGrid = m_gridId;
    for (int r : rows) {
        const FavouriteRow& row = workingGrid().rows()[r];
        p.sourceRows.push_back(r);
        p.rows.push_back({row.slot, row.satellite, QByteArray::fromStdString(row.name)});
    }
    auto* mime = new QMimeData;
    mime->setData(servicerows::kMimeType, servicerows::encode(p));
    return mime;
}

Qt::DropActions FavouriteGridModel::supportedDropActions() const {
    return isUpdateList() ? Qt::IgnoreAction : Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions FavouriteGridModel::supportedDragActions() const {
    // The update lists are read-only: their rows are only ever copied.
    return isUpdateList() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
}

Qt::DropAction FavouriteGridModel::effectiveAction(int sourceGrid, Qt::DropAction requested) const {
    if (!isMainOrBin(sourceGrid)) {
        return Qt::CopyAction;
    }
    // Whatever reaches the bin has left its list.
    if (m_gridId == grid::kBin) {
        return Qt::MoveAction;
    }
    return requested == Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction;
}

bool FavouriteGridModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                         const QModelIndex&) const {
    if (isUpdateList() || data == nullptr || !data->hasFormat(servicerows::kMimeType) ||
        (action != Qt::CopyAction && action != Qt::MoveAction)) {
        return false;
    }
    servicerows::Payload p;
    if (!servicerows::decode(data->data(servicerows::kMimeType), p) || p.rows.isEmpty() ||
        (p.database != 0 && p.database != 1)) {
        return false;
    }
    // The bin takes rows out of the lists only.
    if (m_gridId == grid::kBin && !isMainOrBin(p.sourceGrid)) {
        return false;
    }
    return true;
}

bool FavouriteGridModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    servicerows::Payload p;
    servicerows::decode(data->data(servicerows::kMimeType), p);
    if (row < 0 && parent.isValid()) {
        row = parent.row();
    }
    std::vector<FavouriteRow> rows;
    for (const servicerows::Row& r : p.rows) {
        rows.push_back(toWorkingRow(r, p.database));
    }
    const bool move = effectiveAction(p.sourceGrid, action) == Qt::MoveAction;
    FavouriteGridModel* source = move && m_peers ? m_peers(p.sourceGrid) : nullptr;
    if (move && source == nullptr) {
        return false;
    }
    std::vector<int> sourceRows(p.sourceRows.begin(), p.sourceRows.end());
    auto& lists = m_session.favourites();
    std::vector<int> inserted;
    change(
        [&] {
            inserted = lists.dropRows(m_gridId - grid::kFavList1, row, rows, move ? p.sourceGrid - grid::kFavList1 : -1,
                                      sourceRows, move);
        },
        source);
    m_lastDropped = inserted;
    return !inserted.empty();
}

} // namespace orbedit::gui
