#pragma once

#include "views/ListModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;

namespace orbedit::gui {

class ListEntryModel;

// A browsing list: header, optional search box, the entries (caption and info on the first line, notes under
// them, hint as tooltip) and a footer. The widget carries the list's control name; it renders the view
// model's list and reports clicks by entry index in that list.
class BrowseListWidget : public QWidget {
    Q_OBJECT
public:
    BrowseListWidget(const QString& objectName, const views::ListModel& list, bool withSearch,
                     QWidget* parent = nullptr);

    // Reloads entries, header, footer and selection from the list model when it changed.
    void reload();
    QListView* view() const { return m_view; }
    QLineEdit* searchBox() const { return m_search; }
    QString headerText() const;
    // Entry index (in the list model) shown at a row of the view, or -1.
    int entryAt(int viewRow) const;
    // Number of rows the view shows (after the search and hidden entries).
    int shownCount() const;
    // The skin's three list colours: fill and gradient end of the background, and the text.
    void setColours(const QColor& fill, const QColor& gradientEnd, const QColor& font);
    void clearSearch();

signals:
    void entryClicked(int entry);
    void entryDoubleClicked(int entry);

private:
    void selectFromModel();
    // The list's header; while a search filters, prefixed with how many of its entries are shown.
    void updateHeader();

    const views::ListModel& m_list;
    ListEntryModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QLabel* m_header = nullptr;
    QLabel* m_footer = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_view = nullptr;
    bool m_syncing = false;
    bool m_justChanged = false; // the press that made an entry current is not a second click
};

} // namespace orbedit::gui
