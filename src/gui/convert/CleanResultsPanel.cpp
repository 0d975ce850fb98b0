/*
 * Shows the clean-up log read-only in an unwrapped, fixed-pitch text area, with Save and Close
 * buttons that forward to the command group. reload copies the caption and the log from the
 * command group. It runs once at construction and again at each show, so the text and the title
 * are current every time the panel appears.
 */
#include "gui/convert/CleanResultsPanel.h"

#include "app/CleanCommands.h"
#include "gui/HostWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbedit::gui {

CleanResultsPanel::CleanResultsPanel(app::CleanCommands& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands) {
    setObjectName(QStringLiteral("PanClean"));
    // A long log reads better in a larger window.
    setProperty(TForm3::kResizableProperty, true);
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoClean"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font keeps the columns of the log lined up.
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memo->setMinimumSize(900, 440);
    layout->addWidget(m_memo, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Save log file"), this);
    save->setObjectName(QStringLiteral("BtnSaveClean"));
    auto* close = new QPushButton(QStringLiteral(" Fermer "), this);
    close->setObjectName(QStringLiteral("BtnCloseClean"));
    close->setDefault(true);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // The buttons only call the command group; the panel does not hide itself.
    connect(save, &QPushButton::clicked, this, [this] { m_commands.BtnSaveCleanClick(); });
    connect(close, &QPushButton::clicked, this, [this] { m_commands.BtnCloseCleanClick(); });
    reload();
}

void CleanResultsPanel::reload() {
    const QString caption = QString::fromStdString(m_commands.resultsCaption());
    setWindowTitle(caption);
    // When the panel is hosted, its top-level window takes the caption too. When the panel is its
    // own window, setWindowTitle above has already set it.
    if (window() != this) {
        window()->setWindowTitle(caption);
    }
    m_memo->setPlainText(QString::fromStdString(m_commands.log().text()));
}

void CleanResultsPanel::showEvent(QShowEvent* e) {
    // The host window takes its caption from the panel before the panel is shown.
    reload();
    QWidget::showEvent(e);
}

} // namespace orbedit::gui
