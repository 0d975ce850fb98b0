/*
 * A framed notice that stays hidden until DisplayInfo gives it text. It then sizes itself to that
 * text, centres on its parent and paints at once.
 */
#include "gui/views/InfoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orbedit::gui {

InfoPanel::InfoPanel(QWidget* window) : QFrame(window) {
    setObjectName(QStringLiteral("PanInfo"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Information"), this);
    caption->setObjectName(QStringLiteral("PanInfoCaption"));
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("PanInfoText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(260);
    layout->addWidget(m_text);
    // Starts hidden; only DisplayInfo shows it.
    hide();
}

void InfoPanel::DisplayInfo(const QString& text, bool show) {
    if (!show) {
        hide();
        return;
    }
    m_text->setText(text);
    // Fits the frame to the new text before its size is used for centring.
    adjustSize();
    if (QWidget* w = parentWidget()) {
        // Centres in parent coordinates, e.g. an 800x600 window and a 300x100 panel give position
        // (250, 250).
        move((w->width() - width()) / 2, (w->height() - height()) / 2);
    }
    QFrame::show();
    raise();
    // The rebuilds run without returning to the event loop: paint now or never.
    repaint();
}

QString InfoPanel::text() const {
    return m_text->text();
}

} // namespace orbedit::gui
