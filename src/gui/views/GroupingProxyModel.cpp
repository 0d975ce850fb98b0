/*
 * Presents a flat source table either unchanged or as a two-level tree grouped by one column.
 * rebuild computes the grouping into a group list plus two per-source-row lookup tables. index,
 * parent, rowCount and the mapping functions read these tables through each index's internal id: 0
 * for top-level rows, group number plus one for rows inside a group. Source changes pass through
 * as row signals when ungrouped, and cause a full reset and rebuild when grouped.
 */
#include "gui/views/GroupingProxyModel.h"

#include <QFont>
#include <QHash>

#include <algorithm>
#include <functional>

namespace orbedit::gui {

namespace {

// Internal id of top-level items; children carry their group's number + 1.
constexpr quintptr kTop = 0;

} // namespace

GroupingProxyModel::GroupingProxyModel(QObject* parent) : QAbstractProxyModel(parent) {}

void GroupingProxyModel::setSourceModel(QAbstractItemModel* source) {
    // The reset brackets the swap, so views never see indexes from the old source mixed with the
    // new one.
    beginResetModel();
    if (sourceModel() != nullptr) {
        // Drops every connection from the old source to this proxy, including the lambdas made
        // below.
        disconnect(sourceModel(), nullptr, this, nullptr);
    }
    QAbstractProxyModel::setSourceModel(source);
    if (source != nullptr) {
        // Any change below is answered by regrouping from scratch: the grids are refilled as a whole anyway.
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            rebuild();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::layoutChanged, this, &GroupingProxyModel::regroup);
        // Without grouping the rows are the source's: a removed row (the Delete key of the general grids)
        // leaves the rest of the view, its current row and its scroll position alone.
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    // Ungrouped, source row numbers are proxy row numbers, so the insertion is
                    // forwarded as is. Grouped, nothing is announced here and the rowsInserted
                    // handler resets instead. Begin and end pair up only if the grouping is the
                    // same when both signals arrive.
                    if (!isGrouped() && !parent.isValid()) {
                        beginInsertRows(QModelIndex(), first, last);
                    }
                });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
            if (isGrouped()) {
                regroup();
            } else if (!parent.isValid()) {
                endInsertRows();
            }
        });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!isGrouped() && !parent.isValid()) {
                        beginRemoveRows(QModelIndex(), first, last);
                    }
                });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
            if (isGrouped()) {
                regroup();
            } else if (!parent.isValid()) {
                endRemoveRows();
            }
        });
        connect(source, &QAbstractItemModel::rowsMoved, this, &GroupingProxyModel::regroup);
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                    if (isGrouped()) {
                        regroup();
                    } else {
                        // Ungrouped, source and proxy coordinates match, so the changed rectangle
                        // maps by row and column alone.
                        emit dataChanged(index(tl.row(), tl.column()), index(br.row(), br.column()), roles);
                    }
                });
        // Header changes are relayed unchanged.
        connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    // Computes the groups for the new source (none when the group column is -1) before the reset
    // ends.
    rebuild();
    endResetModel();
}

void GroupingProxyModel::regroup() {
    // A full reset drops every proxy index and the views' expansion state.
    beginResetModel();
    rebuild();
    endResetModel();
}

void GroupingProxyModel::setGroupColumn(int column) {
    // Resetting around the change keeps views from using indexes built for the old column.
    beginResetModel();
    m_column = column;
    rebuild();
    endResetModel();
}

void GroupingProxyModel::rebuild() {
    // Clearing first leaves an ungrouped or sourceless proxy with empty tables.
    m_groups.clear();
    m_groupOf.clear();
    m_positionOf.clear();
    if (m_column < 0 || sourceModel() == nullptr) {
        return;
    }
    const int n = sourceModel()->rowCount();
    m_groupOf.resize(n);
    m_positionOf.resize(n);
    // Maps each distinct display text to its group number. E.g. column values A, B, A give group A
    // (rows 0 and 2) and group B (row 1), with m_groupOf [0, 1, 0] and m_positionOf [0, 0, 1]. The
    // exact text is compared, so differences in case or spacing make separate groups.
    QHash<QString, int> byValue;
    for (int r = 0; r < n; ++r) {
        const QString value = sourceModel()->index(r, m_column).data(Qt::DisplayRole).toString();
        auto it = byValue.find(value);
        if (it == byValue.end()) {
            it = byValue.insert(value, static_cast<int>(m_groups.size()));
            m_groups.push_back({value, {}});
        }
        Group& g = m_groups[*it];
        m_groupOf[r] = *it;
        m_positionOf[r] = static_cast<int>(g.rows.size());
        g.rows.push_back(r);
    }
}

bool GroupingProxyModel::isGroupRow(const QModelIndex& index) const {
    // The model check rejects indexes of other models. Ungrouped, no row is a group row, even
    // though top-level ids are also 0.
    return index.isValid() && index.model() == this && isGrouped() && index.internalId() == kTop;
}

QModelIndex GroupingProxyModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount() || sourceModel() == nullptr) {
        return {};
    }
    if (!isGrouped()) {
        // Ungrouped, the proxy is a flat list: only top-level indexes exist, and all carry id 0.
        return !parent.isValid() && row < sourceModel()->rowCount() ? createIndex(row, column, kTop) : QModelIndex();
    }
    if (!parent.isValid()) {
        return row < m_groups.size() ? createIndex(row, column, kTop) : QModelIndex();
    }
    // Only column 0 of a group row has children, as in rowCount. A child's id is its group number
    // plus one, which keeps id 0 for top-level rows; e.g. row 3 of group 0 gets id 1.
    if (parent.internalId() != kTop || parent.column() != 0 || parent.row() >= m_groups.size() ||
        row >= m_groups[parent.row()].rows.size()) {
        return {};
    }
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex GroupingProxyModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !isGrouped() || child.internalId() == kTop) {
        return {};
    }
    // The parent is column 0 of the group row whose number is the id minus one.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kTop);
}

int GroupingProxyModel::rowCount(const QModelIndex& parent) const {
    if (sourceModel() == nullptr) {
        return 0;
    }
    if (!isGrouped()) {
        return parent.isValid() ? 0 : sourceModel()->rowCount();
    }
    if (!parent.isValid()) {
        return static_cast<int>(m_groups.size());
    }
    if (parent.internalId() == kTop && parent.column() == 0 && parent.row() < m_groups.size()) {
        return static_cast<int>(m_groups[parent.row()].rows.size());
    }
    return 0;
}

int GroupingProxyModel::columnCount(const QModelIndex&) const {
    return sourceModel() != nullptr ? sourceModel()->columnCount() : 0;
}

bool GroupingProxyModel::hasChildren(const QModelIndex& parent) const {
    // Derived from rowCount, so service rows and ungrouped rows never report children.
    return rowCount(parent) > 0;
}

QModelIndex GroupingProxyModel::mapToSource(const QModelIndex& proxy) const {
    if (!proxy.isValid() || sourceModel() == nullptr) {
        return {};
    }
    if (!isGrouped()) {
        return sourceModel()->index(proxy.row(), proxy.column());
    }
    // Group rows have no source row.
    if (proxy.internalId() == kTop) {
        return {};
    }
    const int g = static_cast<int>(proxy.internalId() - 1);
    // The bounds check rejects ids and rows that no longer exist after the latest rebuild.
    if (g >= m_groups.size() || proxy.row() >= m_groups[g].rows.size()) {
        return {};
    }
    return sourceModel()->index(m_groups[g].rows[proxy.row()], proxy.column());
}

QModelIndex GroupingProxyModel::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid()) {
        return {};
    }
    if (!isGrouped()) {
        return index(source.row(), source.column());
    }
    // A source row beyond the tables, e.g. one inserted before the regroup has run, maps to
    // nothing.
    if (source.row() >= m_groupOf.size()) {
        return {};
    }
    const int g = m_groupOf[source.row()];
    return createIndex(m_positionOf[source.row()], source.column(), static_cast<quintptr>(g) + 1);
}

QVariant GroupingProxyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (isGroupRow(index)) {
        if (index.row() >= m_groups.size()) {
            return {};
        }
        const Group& g = m_groups[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() != 0) {
                return {};
            }
            // E.g. the value News with 3 rows reads "News (3)"; an empty or blank value shows as
            // "- (3)".
            return QStringLiteral("%1 (%2)")
                .arg(g.value.trimmed().isEmpty() ? QStringLiteral("-") : g.value)
                .arg(g.rows.size());
        case GroupRole:
            return true;
        case Qt::FontRole: {
            // Group header rows are drawn without bold.
            QFont f;
            f.setBold(false);
            // Underlining follows setGroupRowsUnderlined.
            f.setUnderline(m_underline);
            return f;
        }
        default:
            return {};
        }
    }
    // Service rows answer false, so GroupRole always has a definite value on this proxy.
    if (role == GroupRole) {
        return false;
    }
    return QAbstractProxyModel::data(index, role);
}

QVariant GroupingProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (sourceModel() == nullptr) {
        return {};
    }
    // Vertical headers stay empty, since source row numbers do not line up with proxy rows once
    // grouped.
    return orientation == Qt::Horizontal ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GroupingProxyModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (isGroupRow(index)) {
        // There are no drag or edit flags, so group rows can be selected but not dragged or
        // edited.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    return sourceModel()->flags(mapToSource(index));
}

QMimeData* GroupingProxyModel::mimeData(const QModelIndexList& indexes) const {
    QModelIndexList source;
    for (const QModelIndex& i : indexes) {
        // Group rows are left out of drags. If nothing else is in the selection, no mime data is
        // produced.
        if (!isGroupRow(i)) {
            const QModelIndex s = mapToSource(i);
            if (s.isValid()) {
                source.push_back(s);
            }
        }
    }
    return source.isEmpty() || sourceModel() == nullptr ? nullptr : sourceModel()->mimeData(source);
}

bool GroupingProxyModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (sourceModel() == nullptr || count <= 0) {
        return false;
    }
    if (isGrouped() && !parent.isValid()) {
        return false; // group rows are not services
    }
    // Source rows, removed from the last so that earlier numbers stay right.
    QVector<int> rows;
    // All source rows are collected before any is removed, because when grouped each source
    // removal regroups and invalidates the proxy indexes. Any index that maps to nothing, such as
    // a group row, aborts the call with nothing removed.
    for (int r = row; r < row + count; ++r) {
        const QModelIndex s = mapToSource(index(r, 0, parent));
        if (!s.isValid()) {
            return false;
        }
        rows.push_back(s.row());
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    bool ok = true;
    for (int r : rows) {
        // The removal is called before testing ok, so one failure does not skip the rest. The
        // result is false if any removal failed.
        ok = sourceModel()->removeRows(r, 1) && ok;
    }
    return ok;
}

void GroupingProxyModel::sort(int column, Qt::SortOrder order) {
    if (sourceModel() != nullptr) {
        // Sorting happens in the source. The source's layoutChanged signal then resets this proxy
        // and rebuilds its groups.
        sourceModel()->sort(column, order);
    }
}

} // namespace orbedit::gui
