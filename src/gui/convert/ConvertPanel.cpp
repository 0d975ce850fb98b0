#include "gui/convert/ConvertPanel.h"

#include "app/ConvertCommands.h"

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
    const core::ConversionPanel defaults = core::ConversionPanel::forSource(core::ReceiverModel::None);
    for (int i = 0; i < 3; ++i) {
        const auto& o = defaults.options[static_cast<std::size_t>(i)];
        m_options[i] = new QRadioButton(QString::fromStdString(o.text), box);
        m_options[i]->setObjectName(QString::fromStdString(o.control));
        m_group->addButton(m_options[i], i);
        boxLayout->addWidget(m_options[i]);
    }
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* apply = new QPushButton(QString::fromStdString(defaults.applyText), this);
    apply->setObjectName(QStringLiteral("BtnApplyConvert"));
    apply->setDefault(true);
    auto* cancel = new QPushButton(QString::fromStdString(defaults.cancelText), this);
    cancel->setObjectName(QStringLiteral("BtnCancelConvert"));
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    connect(apply, &QPushButton::clicked, this, &ConvertPanel::BtnApplyConvertClick);
    connect(cancel, &QPushButton::clicked, this, [this] {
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
        m_options[i]->setChecked(p.chosen && *p.chosen == o.model);
    }
    m_group->setExclusive(true);
}

void ConvertPanel::showEvent(QShowEvent* e) {
    m_answered = false;
    reload();
    QWidget::showEvent(e);
}

void ConvertPanel::hideEvent(QHideEvent* e) {
    if (!m_answered) {
        m_answered = true;
        m_commands.BtnCancelConvertClick();
    }
    QWidget::hideEvent(e);
}

void ConvertPanel::BtnApplyConvertClick() {
    m_answered = true;
    core::ConversionPanel& p = m_commands.panel();
    p.chosen.reset();
    const int id = m_group->checkedId();
    if (id >= 0 && p.options[static_cast<std::size_t>(id)].visible) {
        p.chosen = p.options[static_cast<std::size_t>(id)].model;
    }
    m_commands.BtnApplyConvertClick();
}

} // namespace orbedit::gui
