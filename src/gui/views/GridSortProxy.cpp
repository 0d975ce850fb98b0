/*
 * Sorts and filters the rows of a grid. lessThan compares the sort-role values as numbers when
 * both are 64-bit integers, and otherwise as text in natural order. Natural order comes from the
 * collator when it honours numeric mode, else from naturalCompare. filterAcceptsRow keeps only the
 * rows whose search text contains the typed string.
 */
#include "gui/views/GridSortProxy.h"

#include "gui/views/ServiceTableModel.h"

namespace orbedit::gui {

namespace {

// Case-insensitive comparison that takes runs of digits as numbers ("Channel 2" before "Channel 10"), for
// platforms whose collator has no numeric mode.
int naturalCompare(const QString& a, const QString& b) {
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        // E.g. "Channel 2" vs "Channel 10": the letters and the space match case-folded, then the
        // runs "2" and "10" differ in length, so the result is -1.
        if (a[i].isDigit() && b[j].isDigit()) {
            int ei = i;
            int ej = j;
            while (ei < a.size() && a[ei].isDigit()) {
                ++ei;
            }
            while (ej < b.size() && b[ej].isDigit()) {
                ++ej;
            }
            // Compare the runs without their leading zeros: longer is larger, then digit by digit.
            int si = i;
            int sj = j;
            // Stops one short of the run's end, so an all-zero run keeps one digit. "007" and "7"
            // thus compare equal here, and the scan moves on.
            while (si < ei - 1 && a[si] == QLatin1Char('0')) {
                ++si;
            }
            while (sj < ej - 1 && b[sj] == QLatin1Char('0')) {
                ++sj;
            }
            if (ei - si != ej - sj) {
                return (ei - si) < (ej - sj) ? -1 : 1;
            }
            for (; si < ei; ++si, ++sj) {
                if (a[si] != b[sj]) {
                    return a[si] < b[sj] ? -1 : 1;
                }
            }
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // When one string has run out, the one with more characters left sorts after; if both are done
    // the result is 0.
    return (a.size() - i) < (b.size() - j) ? -1 : ((a.size() - i) == (b.size() - j) ? 0 : 1);
}

} // namespace

GridSortProxy::GridSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Without ICU the collator ignores the numeric mode; the own comparison stands in then.
    m_numericCollator = m_collator.compare(QStringLiteral("2"), QStringLiteral("10")) < 0;
    setSortRole(ServiceTableModel::SortRole);
}

void GridSortProxy::setSearchText(const QString& text) {
    // The same text again skips the refiltering pass.
    if (text == m_search) {
        return;
    }
    m_search = text;
    invalidateRowsFilter();
}

bool GridSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    // Mixed types, or anything other than two 64-bit integers, fall through to the text
    // comparison.
    if (l.typeId() == QMetaType::LongLong && r.typeId() == QMetaType::LongLong) {
        return l.toLongLong() < r.toLongLong();
    }
    return (m_numericCollator ? m_collator.compare(l.toString(), r.toString())
                              : naturalCompare(l.toString(), r.toString())) < 0;
}

bool GridSortProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (m_search.isEmpty()) {
        return true;
    }
    const QModelIndex i = sourceModel()->index(row, 0, parent);
    // While a search is active, rows with a negative SlotRole are always hidden. Only column 0 is
    // consulted for both checks.
    if (i.data(ServiceTableModel::SlotRole).toInt() < 0) {
        return false;
    }
    return i.data(ServiceTableModel::SearchRole).toString().contains(m_search, Qt::CaseInsensitive);
}

} // namespace orbedit::gui
