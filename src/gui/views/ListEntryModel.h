#pragma once

#include "views/ListModel.h"

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

class QPainter;
class QStyleOptionViewItem;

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

// For the delegates that draw these entries: one line, or two when the entry has notes.
QSize entrySizeHint(const QStyleOptionViewItem& option, const QModelIndex& index, int width);
// Draws an entry's texts in `r`: the caption in bold at the left with the info text at the right of the same
// line, the notes line below in `notesColour`.
void paintEntryTexts(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index, const QString& caption,
                     const QRect& r, const QColor& text, const QColor& notesColour);

} // namespace orbedit::gui
