#pragma once

#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTimer;

namespace orbedit::gui {

// The warning pop-up: a small borderless window that slides in at the bottom right of the screen, stays on top
// and closes by itself when its countdown runs out, or at once when its text is clicked.
class TfmPop : public QWidget {
    Q_OBJECT
public:
    explicit TfmPop(QWidget* parent = nullptr);

    // Shows `text` for `seconds` seconds.
    void DispPop(const QString& text, int seconds);

    int countdown() const { return m_countdown; }
    QLabel* lbInfo() const { return m_lbInfo; }
    QTimer* TimePop() const { return m_timer; }

    // One tick of `TimePop`: counts down and closes the pop-up at 0.
    void TimePopTimer();
    // A click on the text closes the pop-up at once.
    void lbPopupCloseClick();

    static constexpr int kWidth = 193;
    static constexpr int kHeight = 115;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* m_lbInfo = nullptr;
    QTimer* m_timer = nullptr;
    QPropertyAnimation* m_slide = nullptr;
    int m_countdown = 0;
};

} // namespace orbedit::gui
