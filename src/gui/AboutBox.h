#pragma once

#include <QDialog>

namespace orbedit::gui {

// The about box: icon, title, release, credits and the forum and mail links.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace orbedit::gui
