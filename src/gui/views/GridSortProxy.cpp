#include "gui/views/GridSortProxy.h"

#include "gui/views/ServiceTableModel.h"

namespace orbedit::gui {

GridSortProxy::GridSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(ServiceTableModel::SortRole);
}

void GridSortProxy::setSearchText(const QString& text) {
    if (text == m_search) {
        return;
    }
    m_search = text;
    invalidateRowsFilter();
}

bool GridSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    if (l.typeId() == QMetaType::LongLong && r.typeId() == QMetaType::LongLong) {
        return l.toLongLong() < r.toLongLong();
    }
    return m_collator.compare(l.toString(), r.toString()) < 0;
}

bool GridSortProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (m_search.isEmpty()) {
        return true;
    }
    const QModelIndex i = sourceModel()->index(row, 0, parent);
    if (i.data(ServiceTableModel::SlotRole).toInt() < 0) {
        return false;
    }
    return i.data(ServiceTableModel::SearchRole).toString().contains(m_search, Qt::CaseInsensitive);
}

} // namespace orbedit::gui
