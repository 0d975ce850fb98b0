/*
 * Has the same layout as ConvertPanel, plus a check box for empty transponders, and works over the
 * command group's U2cPanel. Here choices go into the panel as soon as they are made: idClicked
 * sets chosen and the check box sets convertEmptyTransponders, so Apply reads nothing from the
 * widgets. reload runs at construction and at each show. progressChanged refreshes only the stage,
 * the bars and the buttons' enabled state, which follows buttonsEnabled. m_answered works as in
 * ConvertPanel, so a hide without a button sends one cancel.
 */
#include "gui/convert/U2cConvertPanel.h"

#include "app/U2cCommands.h"
#include "gui/HostWindow.h"
#include "gui/convert/ProgressRows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbedit::gui {

U2cConvertPanel::U2cConvertPanel(app::U2cCommands& commands, QWidget* parent) : QWidget(parent), m_commands(commands) {
    setObjectName(QStringLiteral("PanConvertU"));
    // The caption, group title, check box text and button texts are U2cPanel constants. The option
    // texts and object names are read from the panel state once, here.
    setWindowTitle(QString::fromLatin1(update::U2cPanel::kCaption));
    const update::U2cPanel& state = commands.panel();
    auto* layout = new QVBoxLayout(this);

    auto* box = new QGroupBox(QString::fromLatin1(update::U2cPanel::kGroupText), this);
    box->setObjectName(QStringLiteral("GroupBox4"));
    auto* boxLayout = new QVBoxLayout(box);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        const auto& o = state.options[static_cast<std::size_t>(i)];
        m_options[i] = new QRadioButton(QString::fromStdString(o.text), box);
        m_options[i]->setObjectName(QString::fromStdString(o.control));
        // The id is the option's index, which the idClicked handler uses to look up the model.
        m_group->addButton(m_options[i], i);
        boxLayout->addWidget(m_options[i]);
    }
    layout->addWidget(box);

    m_cbTpConv = new QCheckBox(QString::fromLatin1(update::U2cPanel::kEmptyTranspondersText), this);
    m_cbTpConv->setObjectName(QStringLiteral("cbTpConv"));
    layout->addWidget(m_cbTpConv);

    m_progress = new ProgressRows(QStringLiteral("lbprog"),
                                  {QStringLiteral("lbu1"), QStringLiteral("lbu2"), QStringLiteral("lbu3")},
                                  {QStringLiteral("pb1"), QStringLiteral("pb2"), QStringLiteral("pb3")}, this);
    layout->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new QPushButton(QString::fromLatin1(update::U2cPanel::kApplyText), this);
    m_apply->setObjectName(QStringLiteral("BtnApplyConvertU"));
    m_apply->setDefault(true);
    m_cancel = new QPushButton(QString::fromLatin1(update::U2cPanel::kCancelText), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancelConvertU"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(m_apply, &QPushButton::clicked, this, &U2cConvertPanel::BtnApplyConvertUClick);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_answered = true;
        m_commands.BtnCancelConvertUClick();
    });
    connect(m_cbTpConv, &QCheckBox::toggled, this,
            [this](bool on) { m_commands.panel().convertEmptyTransponders = on; });
    // Qt emits idClicked on user clicks but not on setChecked, so reload's checks do not write
    // chosen back.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_commands.panel().chosen = m_commands.panel().options[static_cast<std::size_t>(id)].model;
    });
    reload();
}

// label and bar forward to the shared ProgressRows block.
QLabel* U2cConvertPanel::label(int i) const {
    return m_progress->label(i);
}

QProgressBar* U2cConvertPanel::bar(int i) const {
    return m_progress->bar(i);
}

void U2cConvertPanel::reload() {
    const update::U2cPanel& p = m_commands.panel();
    for (int i = 0; i < 3; ++i) {
        // Each option is checked when its model equals the panel's chosen model.
        m_options[i]->setChecked(p.options[static_cast<std::size_t>(i)].model == p.chosen);
    }
    {
        // Blocked so that restoring the box does not fire toggled and write the same value back
        // into the panel.
        const QSignalBlocker block(m_cbTpConv);
        m_cbTpConv->setChecked(p.convertEmptyTransponders);
    }
    reloadProgress();
}

void U2cConvertPanel::reloadProgress() {
    const update::U2cPanel& p = m_commands.panel();
    m_progress->setStage(QString::fromStdString(p.stageText));
    for (int i = 0; i < 3; ++i) {
        const update::U2cPanel::Bar& b = p.bars[static_cast<std::size_t>(i)];
        m_progress->setRow(i, QString::fromStdString(b.label), b.value, b.maximum);
    }
    m_apply->setEnabled(p.buttonsEnabled);
    m_cancel->setEnabled(p.buttonsEnabled);
}

void U2cConvertPanel::progressChanged() {
    reloadProgress();
}

void U2cConvertPanel::showEvent(QShowEvent* e) {
    // Reset at each showing, so a hide that follows no button press cancels the update.
    m_answered = false;
    reload();
    QWidget::showEvent(e);
}

void U2cConvertPanel::hideEvent(QHideEvent* e) {
    // Cancel and Apply set m_answered first, so only a hide without a button reaches this cancel.
    if (!m_answered) {
        m_answered = true;
        m_commands.BtnCancelConvertUClick();
    }
    QWidget::hideEvent(e);
}

void U2cConvertPanel::BtnApplyConvertUClick() {
    m_answered = true;
    // Busy while it converts: the host keeps it up whatever is pressed, until the conversion closes it.
    setProperty(TForm3::kBusyProperty, true);
    // The command group runs the update from the choices already stored in its panel.
    m_commands.BtnApplyConvertUClick();
    setProperty(TForm3::kBusyProperty, false);
    // Where the conversion ended, whether the panel is still shown or not.
    reloadProgress();
}

} // namespace orbedit::gui
