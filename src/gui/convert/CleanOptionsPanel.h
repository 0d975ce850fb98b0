#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QPushButton;

namespace orbedit::app {
class CleanCommands;
}

namespace orbedit::gui {

// `aPanelNet`: the clean-up's options panel (`PanNet` inside it), floating over the main window, centred and 100
// pixels above the middle. Its boxes are the command group's options; Start and Abandon hide it, and so does
// leaving it for another control of the window.
class CleanOptionsPanel : public QFrame {
    Q_OBJECT
public:
    CleanOptionsPanel(app::CleanCommands& commands, QWidget* window);

    // BtnResetClick: shows the panel with the command group's options and focuses `cbCleanTP`.
    void showPanel();
    // The boxes as the command group has them.
    void reload();

    // The warning label's text.
    static QString warningText();

signals:
    // Start was pressed (the panel is hidden already).
    void startClicked();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void place();
    void focusChanged(QWidget* old, QWidget* now);

    app::CleanCommands& m_commands;
    QCheckBox* m_boxes[7] = {};
};

} // namespace orbedit::gui
