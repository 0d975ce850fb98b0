/*
 * Shows the conversion's target models as three radio buttons in an exclusive group, with a
 * ProgressRows block and Convert and Cancel buttons below. All state lives in the command group's
 * ConversionPanel: reload and progressChanged read it, and Apply writes the chosen model into it
 * before calling the command group. m_answered records whether a button ended the current showing,
 * so a hide by any other means sends exactly one cancel.
 */
#include "gui/convert/ConvertPanel.h"

#include "app/ConvertCommands.h"
#include "gui/HostWindow.h"
#include "gui/convert/ProgressRows.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbedit::gui {

ConvertPanel::ConvertPanel(app::ConvertCommands& commands, QWidget* parent) : QWidget(parent), m_commands(commands) {
    setObjectName(QStringLiteral("PanConvert"));
    setWindowTitle(QString::fromStdString(commands.panel().caption));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral(" Convert to ... "), this);
    box->setObjectName(QStringLiteral("GroupBoxConvert"));
    auto* boxLayout = new QVBoxLayout(box);
    m_group = new QButtonGroup(this);
    // Texts and object names come from the panel for source None. reload later sets visibility and
    // checks from the live panel.
    const core::ConversionPanel defaults = core::ConversionPanel::forSource(core::ReceiverModel::None);
    for (int i = 0; i < 3; ++i) {
        const auto& o = defaults.options[static_cast<std::size_t>(i)];
        m_options[i] = new QRadioButton(QString::fromStdString(o.text), box);
        m_options[i]->setObjectName(QString::fromStdString(o.control));
        // Each button's id equals its index, so checkedId() maps directly onto options[id].
        m_group->addButton(m_options[i], i);
        boxLayout->addWidget(m_options[i]);
    }
    layout->addWidget(box);
    m_progress = new ProgressRows(QStringLiteral("lbConvProg"),
                                  {QStringLiteral("lbc1"), QStringLiteral("lbc2"), QStringLiteral("lbc3")},
                                  {QStringLiteral("pbc1"), QStringLiteral("pbc2"), QStringLiteral("pbc3")}, this);
    layout->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new QPushButton(QString::fromStdString(defaults.applyText), this);
    m_apply->setObjectName(QStringLiteral("BtnApplyConvert"));
    m_apply->setDefault(true);
    m_cancel = new QPushButton(QString::fromStdString(defaults.cancelText), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancelConvert"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(m_apply, &QPushButton::clicked, this, &ConvertPanel::BtnApplyConvertClick);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_answered = true;
        m_commands.BtnCancelConvertClick();
    });
}

void ConvertPanel::reload() {
    const core::ConversionPanel& p = m_commands.panel();
    // Nothing selected: the group must let go of its checked button first.
    m_group->setExclusive(false);
    for (int i = 0; i < 3; ++i) {
        const auto& o = p.options[static_cast<std::size_t>(i)];
        m_options[i]->setVisible(o.visible);
        // A button is checked only when a model is chosen and it is this option's model.
        m_options[i]->setChecked(p.chosen && *p.chosen == o.model);
    }
    m_group->setExclusive(true);
    // progressChanged also enables or disables the buttons, so reload leaves them matching the
    // running flag.
    progressChanged();
}

void ConvertPanel::progressChanged() {
    const core::ConversionPanel& p = m_commands.panel();
    m_progress->setStage(QString::fromStdString(p.stageText));
    for (int i = 0; i < 3; ++i) {
        const core::ConversionPanel::Bar& b = p.bars[static_cast<std::size_t>(i)];
        m_progress->setRow(i, QString::fromStdString(b.label), b.value, b.maximum);
    }
    // While a conversion runs, both buttons are disabled, so neither can be pressed again mid-run.
    m_apply->setEnabled(!p.running);
    m_cancel->setEnabled(!p.running);
}

void ConvertPanel::showEvent(QShowEvent* e) {
    // Reset at each showing, so hideEvent cancels unless a button is pressed during this showing.
    m_answered = false;
    reload();
    QWidget::showEvent(e);
}

void ConvertPanel::hideEvent(QHideEvent* e) {
    // Cancel and Apply set m_answered first, so the hide that follows them sends no second cancel.
    if (!m_answered) {
        m_answered = true;
        m_commands.BtnCancelConvertClick();
    }
    QWidget::hideEvent(e);
}

void ConvertPanel::BtnApplyConvertClick() {
    m_answered = true;
    core::ConversionPanel& p = m_commands.panel();
    // chosen is cleared and then set only when a button is checked (checkedId is -1 when none is)
    // and its option is visible. A checked but hidden option therefore counts as no choice.
    p.chosen.reset();
    const int id = m_group->checkedId();
    if (id >= 0 && p.options[static_cast<std::size_t>(id)].visible) {
        p.chosen = p.options[static_cast<std::size_t>(id)].model;
    }
    // Busy while it converts: the host keeps it up whatever is pressed, until the conversion closes it.
    setProperty(TForm3::kBusyProperty, true);
    m_commands.BtnApplyConvertClick();
    // The busy mark is cleared only after the command group's call returns.
    setProperty(TForm3::kBusyProperty, false);
}

} // namespace orbedit::gui
