#include "gui/AppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace orbedit::gui {

QPixmap appPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient bg(0, 0, 0, s);
    bg.setColorAt(0, QColor(0x2b, 0x6c, 0xb0));
    bg.setColorAt(1, QColor(0x12, 0x3a, 0x66));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);

    // Orbit and satellite.
    p.setPen(QPen(QColor(255, 255, 255, 150), s * 0.035));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.12, s * 0.10, s * 0.76, s * 0.42));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc8, 0x3d));
    p.drawEllipse(QPointF(s * 0.80, s * 0.24), s * 0.07, s * 0.07);

    // Dish.
    QPainterPath dish;
    dish.moveTo(s * 0.22, s * 0.48);
    dish.quadTo(s * 0.30, s * 0.86, s * 0.70, s * 0.80);
    dish.closeSubpath();
    p.setBrush(QColor(0xf2, 0xf5, 0xf8));
    p.drawPath(dish);
    p.setPen(QPen(QColor(0xf2, 0xf5, 0xf8), s * 0.045, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.46, s * 0.64), QPointF(s * 0.62, s * 0.50));
    p.drawLine(QPointF(s * 0.46, s * 0.74), QPointF(s * 0.52, s * 0.92));
    p.drawLine(QPointF(s * 0.36, s * 0.92), QPointF(s * 0.68, s * 0.92));
    return pm;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(appPixmap(size));
    }
    return icon;
}

} // namespace orbedit::gui
