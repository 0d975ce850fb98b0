#include "gui/views/ListEntryModel.h"

#include <QBrush>
#include <QColor>

namespace orbedit::gui {

ListEntryModel::ListEntryModel(const views::ListModel& list, QObject* parent)
    : QAbstractListModel(parent), m_list(list) {
    reload();
}

bool ListEntryModel::reload() {
    if (m_revision == m_list.revision()) {
        return false;
    }
    beginResetModel();
    m_revision = m_list.revision();
    m_rows = m_list.count();
    endResetModel();
    return true;
}

int ListEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant ListEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_list.count()) {
        return {};
    }
    const views::ListEntry& e = m_list.entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(e.caption);
    case Qt::ToolTipRole:
        return e.hint.empty() ? QVariant() : QVariant(QString::fromStdString(e.hint));
    case InfoRole:
        return QString::fromStdString(e.info);
    case NotesRole:
        return QString::fromStdString(e.notes);
    case TagRole:
        return e.tag;
    case SearchRole:
        return QString::fromStdString(e.search.empty() ? e.caption : e.search);
    case VisibleRole:
        return e.visible;
    case Qt::CheckStateRole:
        return e.checked ? QVariant(Qt::Checked) : QVariant();
    case Qt::ForegroundRole:
        if (e.colour) {
            // Toolkit colour values keep blue in the high byte.
            const std::uint32_t c = *e.colour;
            return QBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
        return {};
    default:
        return {};
    }
}

} // namespace orbedit::gui
