#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QProgressBar;

namespace orbedit::gui {

// The progress of a conversion panel: a stage line and three rows of a label ("Sat 12") and a bar showing its
// percentage, for satellites, transponders and channels.
class ProgressRows : public QWidget {
    Q_OBJECT
public:
    // `stageName` and the names of the labels and bars are the controls' object names (`lbprog`, `lbu1`, `pb1`).
    ProgressRows(const QString& stageName, const std::array<QString, 3>& labelNames,
                 const std::array<QString, 3>& barNames, QWidget* parent = nullptr);

    void setStage(const QString& text);
    void setRow(int i, const QString& label, int value, int maximum);

    QLabel* stage() const { return m_stage; }
    QLabel* label(int i) const { return m_labels[static_cast<std::size_t>(i)]; }
    QProgressBar* bar(int i) const { return m_bars[static_cast<std::size_t>(i)]; }

private:
    QLabel* m_stage = nullptr;
    std::array<QLabel*, 3> m_labels{};
    std::array<QProgressBar*, 3> m_bars{};
};

} // namespace orbedit::gui
