#pragma once

#include "views/ListModel.h"

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

namespace orbedit::gui {

// Qt view of a browsing list of the view model. The list model stays the owner of the entries; reload()
// resets this model only when the list changed since the last reload.
class ListEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        InfoRole = Qt::UserRole + 1,
        NotesRole,
        TagRole,
        SearchRole,
        VisibleRole,
    };

    explicit ListEntryModel(const views::ListModel& list, QObject* parent = nullptr);

    // Returns true when the entries were reloaded.
    bool reload();
    const views::ListModel& list() const { return m_list; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    // The entry shown at `row`, as last announced to the views.
    const views::ListEntry& shownEntry(int row) const { return m_entries[static_cast<std::size_t>(row)]; }

private:
    const views::ListModel& m_list;
    std::uint64_t m_revision = 0;
    std::vector<views::ListEntry> m_entries; // as last announced to the views
};

} // namespace orbedit::gui
