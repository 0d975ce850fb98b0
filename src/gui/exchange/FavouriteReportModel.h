#pragma once

#include "app/ExchangeCommands.h"

#include <QAbstractTableModel>

namespace orbedit::gui {

// The entries an application of favourites did not find, or found by their name alone: list, position, name,
// satellite, result.
class FavouriteReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FavouriteReportModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A new report replaces the rows (a reset: the whole table is another one).
    void setReport(const app::FavouriteReport& report);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    app::FavouriteReport m_report;
};

} // namespace orbedit::gui
