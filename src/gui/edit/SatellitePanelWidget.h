#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orbedit::app {
class SatelliteCommands;
class MessageTable;
} // namespace orbedit::app

namespace orbedit::gui {

class RadioGroup;

// The satellite panel `PanEditSat` (tag 101), shown in the host window. It renders the satellite commands' panel
// state whenever it is shown, writes what the user types back into it, and runs the commands' reactions to the
// radio groups and the Apply and Cancel buttons.
class SatellitePanelWidget : public QWidget {
    Q_OBJECT
public:
    // `messages` gives the title in the window's language.
    SatellitePanelWidget(app::SatelliteCommands& commands, const app::MessageTable& messages,
                         QWidget* parent = nullptr);

    // Shows the panel state as it is now.
    void load();

protected:
    // The host window takes its title from the panel when it lends it: the panel shows its state from then on.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void store();

    app::SatelliteCommands& m_commands;
    const app::MessageTable& m_messages;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_position = nullptr;
    QLineEdit* m_low = nullptr;
    QLineEdit* m_high = nullptr;
    RadioGroup* m_direction = nullptr;
    RadioGroup* m_lnb = nullptr;
    RadioGroup* m_diseqc = nullptr;
    RadioGroup* m_port = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_loading = false;
};

} // namespace orbedit::gui
