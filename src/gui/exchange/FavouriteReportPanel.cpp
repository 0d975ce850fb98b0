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
    m_table->setMinimumSize(620, 300);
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
    // The texts come from the last application and the language of the moment: they are read when shown.
    m_allMatched->hide();
}

void FavouriteReportPanel::reload() {
    const app::FavouriteReport& report = m_commands.report();
    const QString caption = QString::fromStdString(report.caption);
    setWindowTitle(caption);
    if (window() != this) {
        window()->setWindowTitle(caption);
    }
    QStringList lines;
    for (const std::string& line : report.lists) {
        lines << QString::fromStdString(line);
    }
    m_lists->setText(lines.join(QLatin1Char('\n')));
    m_allMatched->setText(QString::fromStdString(report.allMatched));
    m_allMatched->setVisible(report.rows.empty());
    m_table->setVisible(!report.rows.empty());
    m_model->setReport(report);
    m_table->resizeColumnsToContents();
}

void FavouriteReportPanel::copyReport() {
    QApplication::clipboard()->setText(QString::fromStdString(m_commands.report().text()));
    emit copied(QString::fromStdString(m_commands.copiedText()));
}

void FavouriteReportPanel::showEvent(QShowEvent* e) {
    // The host window takes its caption from the panel before the panel is shown.
    reload();
    QWidget::showEvent(e);
}

} // namespace orbedit::gui
