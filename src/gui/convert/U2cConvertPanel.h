#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orbedit::app {
class U2cCommands;
}

namespace orbedit::gui {

class ProgressRows;

// `PanConvertU`: the panel "U2C Conversion Setting" in the host window: the target model, `cbTpConv`, the stage
// text `lbprog` and the three progress labels and bars, which follow a conversion while it runs.
class U2cConvertPanel : public QWidget {
    Q_OBJECT
public:
    explicit U2cConvertPanel(app::U2cCommands& commands, QWidget* parent = nullptr);

    // Everything as the command group's panel has it.
    void reload();
    // The progress as the conversion reports it (the conversion runs away from the window, which keeps painting).
    void progressChanged();

    QRadioButton* option(int i) const { return m_options[i]; }
    QLabel* label(int i) const;
    QProgressBar* bar(int i) const;

protected:
    void showEvent(QShowEvent* e) override;
    // Closed without a button (Esc): as " Cancel ".
    void hideEvent(QHideEvent* e) override;

private:
    void BtnApplyConvertUClick();
    void reloadProgress();

    app::U2cCommands& m_commands;
    QButtonGroup* m_group = nullptr;
    QRadioButton* m_options[3] = {};
    QCheckBox* m_cbTpConv = nullptr;
    ProgressRows* m_progress = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_answered = false; // a button ended this showing
};

} // namespace orbedit::gui
