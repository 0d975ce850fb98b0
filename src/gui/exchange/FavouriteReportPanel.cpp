/*
 * Builds the favourites report panel: a label with one line per list, a label for the all-matched
 * message, a read-only table over FavouriteReportModel, and Copy and Close buttons. reload() pulls
 * the current report from the exchange commands and refills everything from it, including the
 * title. It shows the table when there are rows and the message when there are none. Copy puts the
 * report's text on the clipboard and emits copied; Close hands over to the commands'
 * closeReport().
 */
#include "gui/exchange/FavouriteReportPanel.h"

#include "app/ExchangeCommands.h"
#include "gui/exchange/FavouriteReportModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orbedit::gui {

FavouriteReportPanel::FavouriteReportPanel(app::ExchangeCommands& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands) {
    setObjectName(QStringLiteral("PanFavReport"));
    auto* layout = new QVBoxLayout(this);
    m_lists = new QLabel(this);
    m_lists->setObjectName(QStringLiteral("LbFavReportLists"));
    m_lists->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A stretch of 0 with AlignTop keeps the list lines at the top, at their natural height.
    layout->addWidget(m_lists, 0, Qt::AlignTop);
    m_allMatched = new QLabel(this);
    m_allMatched->setObjectName(QStringLiteral("LbFavReportAll"));
    // Without a table, the space below the lists stays empty rather than spreading the lines apart.
    layout->addWidget(m_allMatched, 1, Qt::AlignTop);

    m_model = new FavouriteReportModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("FavReportTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // The minimum size keeps the report's columns readable when the host window is small.
    m_table->setMinimumSize(820, 280);
    layout->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* copy = new QPushButton(QStringLiteral("Copier le rapport"), this);
    copy->setObjectName(QStringLiteral("BtnCopyFavReport"));
    auto* close = new QPushButton(QStringLiteral(" Fermer "), this);
    close->setObjectName(QStringLiteral("BtnCloseFavReport"));
    close->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(copy, &QPushButton::clicked, this, &FavouriteReportPanel::copyReport);
    connect(close, &QPushButton::clicked, this, [this] { m_commands.closeReport(); });
    // The texts come with each report (ExchangeCommands::setReportListener), in the language of the moment.
    m_allMatched->hide();
}

void FavouriteReportPanel::reload() {
    const app::FavouriteReport& report = m_commands.report();
    // The host window takes its caption from the panel when it shows it.
    setWindowTitle(QString::fromStdString(report.caption));
    QStringList lines;
    for (const std::string& line : report.lists) {
        lines << QString::fromStdString(line);
    }
    m_lists->setText(lines.join(QLatin1Char('\n')));
    m_allMatched->setText(QString::fromStdString(report.allMatched));
    // Exactly one of the two is visible: with 0 rows the message shows and the table hides, and
    // with 3 rows it is the other way round.
    m_allMatched->setVisible(report.rows.empty());
    m_table->setVisible(!report.rows.empty());
    m_table->setAccessibleName(QString::fromStdString(report.tableName));
    // The model is reset before the columns are sized, so the widths fit the new rows rather than
    // the old ones.
    m_model->setReport(report);
    m_table->resizeColumnsToContents();
}

void FavouriteReportPanel::copyReport() {
    // The clipboard text comes from the report held by the commands, not from the model's cells.
    QApplication::clipboard()->setText(QString::fromStdString(m_commands.report().text()));
    emit copied(QString::fromStdString(m_commands.copiedText()));
}

} // namespace orbedit::gui
