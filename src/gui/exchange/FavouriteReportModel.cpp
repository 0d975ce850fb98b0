/*
 * Read-only table over a copy of one FavouriteReport: its headers give the columns and its rows
 * the cells. setReport swaps in the whole report inside a model reset.
 */
#include "gui/exchange/FavouriteReportModel.h"

namespace orbedit::gui {

void FavouriteReportModel::setReport(const app::FavouriteReport& report) {
    beginResetModel();
    m_report = report;
    endResetModel();
}

int FavouriteReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_report.rows.size());
}

int FavouriteReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_report.headers.size());
}

QVariant FavouriteReportModel::data(const QModelIndex& index, int role) const {
    // Rows are checked against the row count and columns against the header count; anything
    // outside gives an empty value.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const auto& row = m_report.rows[static_cast<std::size_t>(index.row())];
    const QString text = QString::fromStdString(row[static_cast<std::size_t>(index.column())]);
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the cell text, so text cut off by a narrow column can still be read.
    case Qt::ToolTipRole:
        return text;
    case Qt::TextAlignmentRole:
        // List and position are numbers.
        return index.column() < 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant FavouriteReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers carry text; every other request returns an empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) {
        return {};
    }
    return QString::fromStdString(m_report.headers[static_cast<std::size_t>(section)]);
}

} // namespace orbedit::gui
