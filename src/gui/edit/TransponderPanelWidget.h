#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orbedit::app {
class TransponderCommands;
}

namespace orbedit::gui {

class RadioGroup;

// The transponder panel `PanEditTsl` (tag 102), shown in the host window: frequency, symbol rate, polarity and
// FEC of the transponder the transponder commands opened.
class TransponderPanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit TransponderPanelWidget(app::TransponderCommands& commands, QWidget* parent = nullptr);

    void load();

protected:
    // The host window takes its title from the panel when it lends it: the panel shows its state from then on.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void store();

    app::TransponderCommands& m_commands;
    QLineEdit* m_frequency = nullptr;
    QLineEdit* m_rate = nullptr;
    RadioGroup* m_polarization = nullptr;
    RadioGroup* m_fec = nullptr;
    bool m_loading = false;
};

} // namespace orbedit::gui
