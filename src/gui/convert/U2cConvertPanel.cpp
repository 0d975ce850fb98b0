#include "gui/convert/U2cConvertPanel.h"

#include "app/U2cCommands.h"
#include "gui/HostWindow.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orbedit::gui {

namespace {

// A repaint costs more than converting a few hundred rows: the bars are painted every so often.
constexpr qint64 kPaintIntervalMs = 30;

} // namespace

U2cConvertPanel::U2cConvertPanel(app::U2cCommands& commands, QWidget* parent) : QWidget(parent), m_commands(commands) {
    setObjectName(QStringLiteral("PanConvertU"));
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
        m_group->addButton(m_options[i], i);
        boxLayout->addWidget(m_options[i]);
    }
    layout->addWidget(box);

    m_cbTpConv = new QCheckBox(QString::fromLatin1(update::U2cPanel::kEmptyTranspondersText), this);
    m_cbTpConv->setObjectName(QStringLiteral("cbTpConv"));
    layout->addWidget(m_cbTpConv);

    m_lbprog = new QLabel(this);
    m_lbprog->setObjectName(QStringLiteral("lbprog"));
    layout->addWidget(m_lbprog);
    auto* progress = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("lbu%1").arg(i + 1));
        m_labels[i]->setMinimumWidth(110);
        m_bars[i] = new QProgressBar(this);
        m_bars[i]->setObjectName(QStringLiteral("pb%1").arg(i + 1));
        // With its percentage a bar reads as progress, not as an empty field, in every skin.
        m_bars[i]->setFormat(QStringLiteral("%p%"));
        m_bars[i]->setTextVisible(true);
        progress->addWidget(m_labels[i], i, 0);
        progress->addWidget(m_bars[i], i, 1);
    }
    progress->setColumnStretch(1, 1);
    layout->addLayout(progress);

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
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_commands.panel().chosen = m_commands.panel().options[static_cast<std::size_t>(id)].model;
    });
    reload();
}

void U2cConvertPanel::reload() {
    const update::U2cPanel& p = m_commands.panel();
    for (int i = 0; i < 3; ++i) {
        m_options[i]->setChecked(p.options[static_cast<std::size_t>(i)].model == p.chosen);
    }
    {
        const QSignalBlocker block(m_cbTpConv);
        m_cbTpConv->setChecked(p.convertEmptyTransponders);
    }
    reloadProgress();
}

void U2cConvertPanel::reloadProgress() {
    const update::U2cPanel& p = m_commands.panel();
    m_stage = QString::fromStdString(p.stageText);
    m_lbprog->setText(m_stage);
    for (int i = 0; i < 3; ++i) {
        const update::U2cPanel::Bar& b = p.bars[static_cast<std::size_t>(i)];
        m_labels[i]->setText(QString::fromStdString(b.label));
        m_bars[i]->setMaximum(std::max(b.maximum, 1));
        m_bars[i]->setValue(std::min(b.value, m_bars[i]->maximum()));
    }
    m_apply->setEnabled(p.buttonsEnabled);
    m_cancel->setEnabled(p.buttonsEnabled);
}

void U2cConvertPanel::progressChanged() {
    const bool newStage = QString::fromStdString(m_commands.panel().stageText) != m_stage;
    if (!newStage && m_painted.isValid() && m_painted.elapsed() < kPaintIntervalMs) {
        return;
    }
    reloadProgress();
    // The conversion runs on this thread: pending paints and timers run between its rows, so the bars move and
    // every window keeps being drawn. Input waits until the end (the buttons are off meanwhile).
    if (isVisible()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_painted.start();
}

void U2cConvertPanel::showEvent(QShowEvent* e) {
    m_answered = false;
    reload();
    QWidget::showEvent(e);
}

void U2cConvertPanel::hideEvent(QHideEvent* e) {
    if (!m_answered) {
        m_answered = true;
        m_commands.BtnCancelConvertUClick();
    }
    QWidget::hideEvent(e);
}

void U2cConvertPanel::BtnApplyConvertUClick() {
    m_answered = true;
    m_painted.invalidate();
    // Busy while it converts: the host keeps it up whatever is pressed, until the conversion closes it.
    setProperty(TForm3::kBusyProperty, true);
    m_commands.BtnApplyConvertUClick();
    setProperty(TForm3::kBusyProperty, false);
    // Where the conversion ended, whether the panel is still shown or not.
    reloadProgress();
}

} // namespace orbedit::gui
