#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

namespace orbedit::gui {

// Header-click sorting of a general grid (display only: the database is not touched) and search as you type
// over name, provider and service ID. Until a header is clicked the rows keep the display order.
class GridSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridSortProxy(QObject* parent = nullptr);

    void setSearchText(const QString& text);
    const QString& searchText() const { return m_search; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QCollator m_collator;
    QString m_search;
    bool m_numericCollator = false;
};

} // namespace orbedit::gui
