#include "gui/convert/ProgressRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orbedit::gui {

ProgressRows::ProgressRows(const QString& stageName, const std::array<QString, 3>& labelNames,
                           const std::array<QString, 3>& barNames, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stage = new QLabel(this);
    m_stage->setObjectName(stageName);
    layout->addWidget(m_stage);
    auto* rows = new QGridLayout;
    // Screen readers name each bar after what it counts; the label beside it carries the running number.
    static const char* const kBarNames[] = {"Satellites", "Transponders", "Channels"};
    for (std::size_t i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(labelNames[i]);
        m_labels[i]->setMinimumWidth(110);
        m_bars[i] = new QProgressBar(this);
        m_bars[i]->setObjectName(barNames[i]);
        m_bars[i]->setAccessibleName(QString::fromLatin1(kBarNames[i]));
        // With its percentage a bar reads as progress, not as an empty field, in every skin.
        m_bars[i]->setFormat(QStringLiteral("%p%"));
        m_bars[i]->setTextVisible(true);
        rows->addWidget(m_labels[i], static_cast<int>(i), 0);
        rows->addWidget(m_bars[i], static_cast<int>(i), 1);
    }
    rows->setColumnStretch(1, 1);
    layout->addLayout(rows);
}

void ProgressRows::setStage(const QString& text) {
    m_stage->setText(text);
}

void ProgressRows::setRow(int i, const QString& label, int value, int maximum) {
    const auto at = static_cast<std::size_t>(i);
    m_labels[at]->setText(label);
    m_bars[at]->setMaximum(std::max(maximum, 1));
    m_bars[at]->setValue(std::clamp(value, 0, m_bars[at]->maximum()));
}

} // namespace orbedit::gui
