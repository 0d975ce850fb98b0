#pragma once

#include <QFrame>

class QLabel;

namespace orbedit::gui {

// `PanInfo`: the floating wait notice with the caption "Information", centred on the window it belongs to.
class InfoPanel : public QFrame {
    Q_OBJECT
public:
    explicit InfoPanel(QWidget* window);

    // DisplayInfo: shows the text centred on top and paints it at once, or hides the notice.
    void DisplayInfo(const QString& text, bool show);
    QString text() const;

private:
    QLabel* m_text = nullptr;
};

} // namespace orbedit::gui
