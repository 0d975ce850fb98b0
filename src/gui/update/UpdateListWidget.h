#pragma once

#include "views/ListModel.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;
class QListView;
class QSortFilterProxyModel;

namespace orbedit::gui {

class UpdateListModel;

// A list of the update tab (`M_SatList`, `M_TpList`): header, entries drawn in the comparison colours (made
// readable on the skin's list background, with a stripe of the exact colour), check boxes on new and aqua
// entries, hidden entries left out, and an optional footer of links. It renders the comparison's list and
// reports what the user does by entry index in that list.
class UpdateListWidget : public QWidget {
    Q_OBJECT
public:
    // `checkBoxes`: new and aqua entries show a check box (the transponder list; the satellite list has none).
    UpdateListWidget(const QString& objectName, const views::ListModel& list, bool checkBoxes,
                     QWidget* parent = nullptr);

    // The colour an entry's text is drawn in on a list of `palette`: its state colour as far as it reads on the
    // list's background, the palette's own colours for a selected entry or one without a colour.
    static QColor entryTextColour(const QModelIndex& index, const QPalette& palette, bool selected);

    // Reloads entries, header and selection from the list when it changed.
    void reload();
    // The links under the list, as (anchor, caption) pairs; none hides the footer. They are drawn in the
    // palette's link colour, also after a change of skin.
    void setFooterLinks(const QList<QPair<QString, QString>>& links);

    QListView* view() const { return m_view; }
    UpdateListModel* model() const { return m_model; }
    QLabel* footer() const { return m_footer; }
    QString headerText() const;
    // Entry index (in the list) shown at a row of the view, or -1; rows the view shows.
    int entryAt(int viewRow) const;
    int shownCount() const;
    // The row of the view that shows an entry, or -1 when it is hidden.
    int rowOf(int entry) const;

signals:
    void entryClicked(int entry);
    void entryDoubleClicked(int entry);
    // The check box of an entry was clicked.
    void tickRequested(int entry, bool on);
    // Space in the list.
    void spacePressed();
    void anchorClicked(const QString& anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void selectFromList();
    void showLinks();

    const views::ListModel& m_list;
    UpdateListModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_footer = nullptr;
    QListView* m_view = nullptr;
    QList<QPair<QString, QString>> m_links;
    bool m_syncing = false;
    bool m_justChanged = false; // the press that made an entry current is not a second click
};

} // namespace orbedit::gui
