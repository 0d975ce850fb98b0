/*
 * Adds check boxes to the list entry model. An entry gets one only when check boxes are on and the
 * comparison finds it tickable. A tick by the user is passed to the handler and not stored here,
 * so the box keeps showing the entry's checked field until the list reloads.
 */
#include "gui/update/UpdateListModel.h"

#include "update/UpdateComparison.h"

namespace orbedit::gui {

UpdateListModel::UpdateListModel(const views::ListModel& list, QObject* parent) : ListEntryModel(list, parent) {}

bool UpdateListModel::tickable(const QModelIndex& index) const {
    return m_checkBoxes && index.isValid() && index.row() < rowCount() && update::isTickable(shownEntry(index.row()));
}

QVariant UpdateListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::CheckStateRole) {
        if (!tickable(index)) {
            return {};
        }
        return shownEntry(index.row()).checked ? Qt::Checked : Qt::Unchecked;
    }
    return ListEntryModel::data(index, role);
}

Qt::ItemFlags UpdateListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = ListEntryModel::flags(index);
    if (tickable(index)) {
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool UpdateListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // With no handler set, the tick is refused, so the view sees the edit as not taken.
    if (role != Qt::CheckStateRole || !tickable(index) || !m_tick) {
        return false;
    }
    m_tick(index.row(), value.toInt() == Qt::Checked);
    return true;
}

} // namespace orbedit::gui
