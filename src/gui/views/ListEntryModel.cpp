/*
 * Mirrors a view-model list as a Qt list model and supplies helpers to size and paint its one- or
 * two-line entries. reload compares revision numbers. When the list has changed, it applies the
 * single splice of removed and inserted rows that diffRows reports, then signals changed data for
 * the kept rows. data exposes each entry's fields through the display, tooltip, check, colour and
 * custom roles.
 */
#include "gui/views/ListEntryModel.h"

#include "gui/RowDiff.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace orbedit::gui {

QSize entrySizeHint(const QStyleOptionViewItem& option, const QModelIndex& index, int width) {
    const QFontMetrics fm(option.font);
    // A second line is reserved only for entries with notes. E.g. a 14-pixel font gives rows of 22
    // or 36 pixels.
    const bool twoLines = !index.data(ListEntryModel::NotesRole).toString().isEmpty();
    return QSize(width, fm.height() * (twoLines ? 2 : 1) + 8);
}

void paintEntryTexts(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index, const QString& caption,
                     const QRect& r, const QColor& text, const QColor& notesColour) {
    const QFontMetrics fm(option.font);
    const QString info = index.data(ListEntryModel::InfoRole).toString();
    const QString notes = index.data(ListEntryModel::NotesRole).toString();
    // Saves the painter state because the font and pen change below.
    p->save();
    QFont bold = option.font;
    bold.setBold(true);
    p->setFont(bold);
    p->setPen(text);
    // The info text sits right-aligned on the first line. Its width plus an 8-pixel gap is taken
    // from the caption's room, and the bold caption is elided to fit what remains.
    const int infoWidth = info.isEmpty() ? 0 : fm.horizontalAdvance(info) + 8;
    const QRect line1(r.left(), r.top(), r.width(), fm.height());
    p->drawText(line1.adjusted(0, 0, -infoWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(bold).elidedText(caption, Qt::ElideRight, line1.width() - infoWidth));
    p->setFont(option.font);
    if (!info.isEmpty()) {
        p->drawText(line1, Qt::AlignRight | Qt::AlignVCenter, info);
    }
    if (!notes.isEmpty()) {
        p->setPen(notesColour);
        p->drawText(QRect(r.left(), r.top() + fm.height(), r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    notes);
    }
    p->restore();
}

ListEntryModel::ListEntryModel(const views::ListModel& list, QObject* parent)
    : QAbstractListModel(parent), m_list(list) {
    reload();
}

bool ListEntryModel::reload() {
    // An unchanged revision emits no signals, and the false result tells the caller nothing
    // changed.
    if (m_revision == m_list.revision()) {
        return false;
    }
    m_revision = m_list.revision();
    const std::vector<views::ListEntry>& now = m_list.entries();
    // Entries that keep their caption stay rows of their own (a deletion renumbers the tags of the entries after
    // it: they are changed rows, not new ones); the run between them is replaced.
    const RowSplice d = diffRows(
        m_entries, now, [](const views::ListEntry& a, const views::ListEntry& b) { return a.caption == b.caption; });
    if (d.removed > 0) {
        // Removal comes before insertion at the same position d.first, so the inserted range lands
        // where the removed one was.
        beginRemoveRows({}, d.first, d.first + d.removed - 1);
        m_entries.erase(m_entries.begin() + d.first, m_entries.begin() + d.first + d.removed);
        endRemoveRows();
    }
    if (d.inserted > 0) {
        beginInsertRows({}, d.first, d.first + d.inserted - 1);
        m_entries.insert(m_entries.begin() + d.first, now.begin() + d.first, now.begin() + d.first + d.inserted);
        endInsertRows();
    }
    // The kept rows may show other notes, colours or checks.
    int firstChanged = -1;
    int lastChanged = -1;
    // Compares whole entries at every position after the splice. One dataChanged covers the span
    // from the first to the last difference, e.g. changes at rows 2 and 5 signal rows 2 to 5.
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!(m_entries[i] == now[i])) {
            m_entries[i] = now[i];
            firstChanged = firstChanged < 0 ? static_cast<int>(i) : firstChanged;
            lastChanged = static_cast<int>(i);
        }
    }
    if (firstChanged >= 0) {
        emit dataChanged(index(firstChanged), index(lastChanged));
    }
    return true;
}

int ListEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant ListEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const views::ListEntry& e = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(e.caption);
    case Qt::ToolTipRole:
        // An empty hint gives no tooltip at all.
        return e.hint.empty() ? QVariant() : QVariant(QString::fromStdString(e.hint));
    case InfoRole:
        return QString::fromStdString(e.info);
    case NotesRole:
        return QString::fromStdString(e.notes);
    case TagRole:
        return e.tag;
    case SearchRole:
        // Search falls back to the caption when an entry has no search text of its own.
        return QString::fromStdString(e.search.empty() ? e.caption : e.search);
    case VisibleRole:
        return e.visible;
    case Qt::CheckStateRole:
        // Unchecked entries return no value, so views draw no check box for them.
        return e.checked ? QVariant(Qt::Checked) : QVariant();
    case Qt::ForegroundRole:
        if (e.colour) {
            // Toolkit colour values keep blue in the high byte.
            const std::uint32_t c = *e.colour;
            // E.g. 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
            return QBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
        return {};
    default:
        return {};
    }
}

} // namespace orbedit::gui
