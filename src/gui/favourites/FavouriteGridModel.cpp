/*
 * Table model for one favourites grid. m_rows is a copy of the working list's rows as last
 * announced to the views. syncRows() compares it with the session's list and announces one
 * differing run, either as changed cells or as a removal followed by an insertion, so rows outside
 * the run keep their view state. Cell texts are built from both databases each time they are
 * shown. Drags pack rows into a servicerows payload. Drops are checked, turned into working rows
 * and handed to the favourites commands. m_rows itself changes only in syncRows() and
 * servicesChanged().
 */
#include "gui/favourites/FavouriteGridModel.h"

#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "favourites/FavouriteColumns.h"
#include "favourites/PopFavRules.h"
#include "gui/RowDiff.h"
#include "gui/ServiceRowsMime.h"

#include <QMimeData>

#include <functional>
#include <set>

namespace orbedit::gui {

namespace grid = favourites::grid;
using favourites::FavouriteColumns;
using favourites::FavouriteRow;

namespace {

// Prefix that marks a row naming a service of the update database.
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
    // rfind at position 0 is a starts-with test: "(*)X" sets fromUpdate, while "X(*)" does not.
    row.fromUpdate = row.name.rfind(kUpdateMark, 0) == 0;
    // Database 1 is the update database. A row "X" dragged from it becomes "(*)X"; rows with an
    // empty name are left unmarked.
    if (database == 1 && !row.fromUpdate && !row.name.empty()) {
        row.name = kUpdateMark + row.name;
        row.fromUpdate = true;
    }
    return row;
}

} // namespace

FavouriteGridModel::FavouriteGridModel(app::EditorSession& session, int gridId, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_gridId(gridId), m_rows(workingGrid().rows()) {}

bool FavouriteGridModel::isUpdateList() const {
    return grid::isUpdateList(m_gridId);
}

const favourites::FavouriteGrid& FavouriteGridModel::workingGrid() const {
    if (isUpdateList()) {
        // Update grids are indexed by their offset from kUpdateFavList1; main lists and the bin
        // both index the main favourites by their offset from kFavList1.
        return m_session.updateFavourites().grid(m_gridId - grid::kUpdateFavList1);
    }
    return m_session.favourites().grid(m_gridId - grid::kFavList1);
}

void FavouriteGridModel::sync() {
    syncRows();
}

FavouriteGridModel::Announced FavouriteGridModel::syncRows() {
    const std::vector<FavouriteRow>& now = workingGrid().rows();
    // The diff yields a single splice: at d.first, d.removed old rows give way to d.inserted new
    // ones.
    const RowSplice d = diffRows(m_rows, now, std::equal_to<>());
    // When the counts are equal, the run is announced as changed cells, not as rows that came and
    // went. For example, one row replaced at position 3 gives dataChanged over row 3 only.
    if (d.removed == d.inserted) {
        if (d.removed > 0) {
            std::copy(now.begin() + d.first, now.begin() + d.first + d.inserted, m_rows.begin() + d.first);
            emit dataChanged(index(d.first, 0), index(d.first + d.removed - 1, FavouriteColumns::kCount - 1));
        }
        return {d.first, d.removed};
    }
    // Removal comes before insertion, both at d.first. For example, with 5 rows, first 2, removed
    // 1 and inserted 3: row 2 is removed, rows 2 to 4 are inserted, and 7 rows result.
    if (d.removed > 0) {
        beginRemoveRows({}, d.first, d.first + d.removed - 1);
        m_rows.erase(m_rows.begin() + d.first, m_rows.begin() + d.first + d.removed);
        endRemoveRows();
    }
    if (d.inserted > 0) {
        beginInsertRows({}, d.first, d.first + d.inserted - 1);
        m_rows.insert(m_rows.begin() + d.first, now.begin() + d.first, now.begin() + d.first + d.inserted);
        endInsertRows();
    }
    // After an insertion, the announced run is the inserted rows.
    return {d.first, d.inserted};
}

void FavouriteGridModel::servicesChanged(int first, int last, const std::vector<int>* moved) {
    // Rows of main services keep their services through the renumbering; a row whose service left names none,
    // so that sync takes it out.
    const auto namesMain = [](const FavouriteRow& r) { return !r.fromUpdate && r.slot >= 0; };
    // moved maps each old slot to its new slot; a negative entry means the service is gone.
    if (moved != nullptr) {
        for (FavouriteRow& r : m_rows) {
            // Slots beyond the end of moved are left as they are.
            if (namesMain(r) && r.slot < static_cast<int>(moved->size())) {
                r.slot = (*moved)[static_cast<std::size_t>(r.slot)];
                if (r.slot < 0) {
                    r.name.clear();
                }
            }
        }
    }
    // Because the slots were renumbered first, a row whose service only moved can compare equal to
    // a working list renumbered the same way, and is then not announced as removed and inserted.
    const Announced a = syncRows();
    int firstRow = -1;
    int lastRow = -1;
    for (int row = 0; row < rowCount(); ++row) {
        const FavouriteRow& r = m_rows[static_cast<std::size_t>(row)];
        // Rows sync already announced are skipped so that they are not announced twice.
        const bool announced = row >= a.first && row < a.first + a.count;
        // Example: with first 10 and last 12, rows at positions 4 and 9 whose slots are 11 give
        // one dataChanged over rows 4 to 9; the rows in between are included too.
        if (!announced && namesMain(r) && r.slot >= first && r.slot <= last) {
            firstRow = firstRow < 0 ? row : firstRow;
            lastRow = row;
        }
    }
    if (firstRow >= 0) {
        emit dataChanged(index(firstRow, 0), index(lastRow, FavouriteColumns::kCount - 1));
    }
}

void FavouriteGridModel::textsChanged() {
    // Syncing first makes the row count match the list before every cell is announced.
    sync();
    // With no rows, index(-1, 0) would be invalid, so nothing is emitted.
    if (!m_rows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, FavouriteColumns::kCount - 1));
    }
}

std::vector<int> FavouriteGridModel::shiftRows(const std::vector<int>& rows, int delta) {
    // The commands change the working list; m_rows changes only on a later sync.
    return m_session.favouriteCommands().shiftRows(m_gridId, rows, delta);
}

int FavouriteGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FavouriteGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FavouriteColumns::kCount;
}

QVariant FavouriteGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return FavouriteColumns::centred(index.column()) ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const FavouriteColumns::Texts texts = FavouriteColumns::texts(m_rows[static_cast<std::size_t>(index.row())],
                                                                  m_session.mainDb(), m_session.updateDb());
    if (role == Qt::ToolTipRole) {
        // Only the Name column has a tooltip, and only when there is provider text; that text is
        // joined with texts 7 and 8, one per line.
        if (index.column() != FavouriteColumns::Name || texts[FavouriteColumns::Provider].empty()) {
            return {};
        }
        return QString::fromStdString(texts[FavouriteColumns::Provider] + "\n" + texts[7] + "\n" + texts[8]);
    }
    return QString::fromStdString(texts[index.column()]);
}

QVariant FavouriteGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= FavouriteColumns::kCount) {
        // Vertical headers and sections out of range fall back to the base class.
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
    // Update lists accept no drops. Drop-enabled on the invalid index lets rows be dropped below
    // the last row.
    const Qt::ItemFlags drop = isUpdateList() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    if (!index.isValid()) {
        return drop; // below the last row: the rows go to the end
    }
    return drop | Qt::ItemNeverHasChildren | Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList FavouriteGridModel::mimeTypes() const {
    return {servicerows::kMimeType};
}

QMimeData* FavouriteGridModel::mimeData(const QModelIndexList& indexes) const {
    // Views pass one index per cell, so a row selected across 16 columns gives 16 indexes. The set
    // keeps each row once, in ascending order.
    std::set<int> rows;
    for (const QModelIndex& i : indexes) {
        if (i.isValid() && i.row() < rowCount()) {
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
        const FavouriteRow& row = m_rows[static_cast<std::size_t>(r)];
        // The source positions let the commands remove the originals when the drop is a move.
        p.sourceRows.push_back(r);
        p.rows.push_back({row.slot, row.satellite, QByteArray::fromStdString(row.name)});
    }
    // Qt's drag code takes ownership of the returned object.
    auto* mime = new QMimeData;
    mime->setData(servicerows::kMimeType, servicerows::encode(p));
    return mime;
}

Qt::DropActions FavouriteGridModel::supportedDropActions() const {
    // IgnoreAction: an update list accepts no drop action at all.
    return isUpdateList() ? Qt::IgnoreAction : Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions FavouriteGridModel::supportedDragActions() const {
    // The update lists are read-only: their rows are only ever copied.
    return isUpdateList() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
}

Qt::DropAction FavouriteGridModel::effectiveAction(int sourceGrid, Qt::DropAction requested) const {
    if (!isMainOrBin(sourceGrid)) {
        // Rows from any other grid are copied whatever was requested; for example, a move
        // requested from grid 21 becomes a copy.
        return Qt::CopyAction;
    }
    // Whatever reaches the bin has left its list.
    if (m_gridId == grid::kBin) {
        return Qt::MoveAction;
    }
    // Any action other than a copy becomes a move.
    return requested == Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction;
}

bool FavouriteGridModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                         const QModelIndex&) const {
    if (isUpdateList() || data == nullptr || !data->hasFormat(servicerows::kMimeType) ||
        (action != Qt::CopyAction && action != Qt::MoveAction)) {
        return false;
    }
    servicerows::Payload p;
    // The payload must decode, hold at least one row and come from database 0 or 1.
    if (!servicerows::decode(data->data(servicerows::kMimeType), p) || p.rows.isEmpty() ||
        (p.database != 0 && p.database != 1)) {
        return false;
    }
    // The bin takes rows out of the lists only.
    if (m_gridId == grid::kBin && !isMainOrBin(p.sourceGrid)) {
        return false;
    }
    std::vector<FavouriteRow> rows;
    for (const servicerows::Row& r : p.rows) {
        rows.push_back(toWorkingRow(r, p.database));
    }
    // The favourites commands decide last: every converted row must match the databases.
    return m_session.favouriteCommands().rowsMatchDatabases(rows);
}

bool FavouriteGridModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent) {
    // Qt may call this without first calling canDropMimeData, so every check is repeated here.
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    servicerows::Payload p;
    // The result is not checked again because the same bytes already decoded in canDropMimeData.
    servicerows::decode(data->data(servicerows::kMimeType), p);
    // A drop onto a row inserts before that row; -1 with no parent stays -1, which places the rows
    // at the end.
    if (row < 0 && parent.isValid()) {
        row = parent.row();
    }
    std::vector<FavouriteRow> rows;
    for (const servicerows::Row& r : p.rows) {
        rows.push_back(toWorkingRow(r, p.database));
    }
    const bool move = effectiveAction(p.sourceGrid, action) == Qt::MoveAction;
    const std::vector<int> sourceRows(p.sourceRows.begin(), p.sourceRows.end());
    // The positions are kept for lastDropped(); an empty result reports the drop as failed.
    m_lastDropped = m_session.favouriteCommands().dropRows(m_gridId, row, rows, p.sourceGrid, sourceRows, move);
    return !m_lastDropped.empty();
}

} // namespace orbedit::gui
