/*
 * Builds and runs the sliding warning pop-up. DispPop first stops any earlier showing, then sets
 * the text and countdown and places the window just below the primary screen's work area. It then
 * animates the window upward while a one-second timer ticks the countdown down. TimePopTimer
 * closes the window when the count reaches 0, and a mouse release on the label, caught by
 * eventFilter, closes it at once. paintEvent draws the card that shows through the transparent
 * label.
 */
#include "gui/transfer/TfmPop.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orbedit::gui {

TfmPop::TfmPop(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("TfmPop"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);

    m_lbInfo = new QLabel(this);
    m_lbInfo->setObjectName(QStringLiteral("lbInfo"));
    m_lbInfo->setAlignment(Qt::AlignCenter);
    m_lbInfo->setWordWrap(true);
    m_lbInfo->setAttribute(Qt::WA_TranslucentBackground);
    m_lbInfo->setCursor(Qt::PointingHandCursor);
    m_lbInfo->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    m_lbInfo->setFont(font);
    // Releases on the label reach eventFilter, which turns them into a close.
    m_lbInfo->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    // The top margin of 26 keeps the text clear of the 22-pixel band that paintEvent draws.
    layout->setContentsMargins(10, 26, 10, 6);
    layout->addWidget(m_lbInfo);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimePop"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfmPop::TimePopTimer);

    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(350);
}

void TfmPop::DispPop(const QString& text, int seconds) {
    // Stopping everything first means a second call starts again from below the screen with a
    // fresh countdown, instead of continuing the old slide or timer.
    hide();
    m_timer->stop();
    m_slide->stop();
    m_lbInfo->setText(text);
    m_countdown = seconds;

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024x768 area stands in for the work area.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Example: with a work area of (0,0,1920,1040), left = 1920 - 193 = 1727 and below = 1040. The
    // slide then ends at y = 1040 - 115 = 925.
    const int left = work.x() + work.width() - width();
    const int below = work.y() + work.height();
    move(left, below);
    show();
    raise();
    m_timer->start();
    // Slides up from just below the work area until the whole window is inside it.
    m_slide->setStartValue(QPoint(left, below));
    m_slide->setEndValue(QPoint(left, below - height()));
    m_slide->start();
}

void TfmPop::TimePopTimer() {
    // With seconds = 3 the third tick closes the window, about three seconds after it is shown. A
    // count of 0 closes on the first tick. A negative count is never decremented, so only a click
    // closes it.
    if (m_countdown > 0) {
        --m_countdown;
    }
    if (m_countdown == 0) {
        m_timer->stop();
        close();
    }
}

void TfmPop::lbPopupCloseClick() {
    m_timer->stop();
    m_slide->stop();
    close();
}

bool TfmPop::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_lbInfo && e->type() == QEvent::MouseButtonRelease) {
        lbPopupCloseClick();
        // Returning true consumes the release so the label does not handle it too.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// The picture behind the text: a white card with a warning band and sign.
void TfmPop::paintEvent(QPaintEvent* e) {
    (void)e;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // The band gradient runs vertically over the top 22 pixels, the same height as the caption
    // rectangle below.
    QLinearGradient band(0, 0, 0, 22);
    band.setColorAt(0, QColor(255, 214, 92));
    band.setColorAt(1, QColor(240, 160, 40));
    p.fillRect(QRect(0, 0, width(), 22), band);
    QPainterPath sign;
    sign.moveTo(16, 4);
    sign.lineTo(26, 19);
    sign.lineTo(6, 19);
    sign.closeSubpath();
    p.fillPath(sign, QColor(30, 30, 30));
    p.setPen(QPen(QColor(255, 214, 92), 2));
    // The mark inside the dark triangle is drawn in the band's light colour: a stroke and a dot.
    p.drawLine(16, 9, 16, 14);
    p.drawPoint(16, 17);
    p.setPen(QColor(30, 30, 30));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSize(8);
    p.setFont(f);
    p.drawText(QRect(32, 0, width() - 36, 22), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Receiver link"));
    p.setPen(QColor(180, 180, 180));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace orbedit::gui
