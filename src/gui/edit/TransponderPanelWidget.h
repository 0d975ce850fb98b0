#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orbedit::app {
class TransponderCommands;
class MessageTable;
} // namespace orbedit::app

namespace orbedit::gui {

class RadioGroup;

// The transponder panel `PanEditTsl` (tag 102), shown in the host window: frequency, symbol rate, polarity and
// FEC of the transponder the transponder commands opened.
class TransponderPanelWidget : public QWidget {
    Q_OBJECT
public:
    // `messages` gives the title in the window's language.
    TransponderPanelWidget(app::TransponderCommands& commands, const app::MessageTable& messages,
                           QWidget* parent = nullptr);

    void load();

protected:
    // The host window takes its title from the panel when it lends it: the panel shows its state from then on.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void store();

    app::TransponderCommands& m_commands;
    const app::MessageTable& m_messages;
    QLineEdit* m_frequency = nullptr;
    QLineEdit* m_rate = nullptr;
    RadioGroup* m_polarization = nullptr;
    RadioGroup* m_fec = nullptr;
    bool m_loading = false;
};

} // namespace orbedit::gui
