#pragma once

#include <QWidget>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace orbedit::app {
class ConvertCommands;
}

namespace orbedit::gui {

class ProgressRows;

// `PanConvert`: the target model of a model conversion, shown in the host window as "Conversion Setting". The
// source model's button is not offered and none is selected when it opens. While " Convert" runs, its stage and
// bars follow the conversion and end on the counts converted.
class ConvertPanel : public QWidget {
    Q_OBJECT
public:
    explicit ConvertPanel(app::ConvertCommands& commands, QWidget* parent = nullptr);

    QRadioButton* option(int i) const { return m_options[i]; }
    ProgressRows* progress() const { return m_progress; }
    // The buttons and the progress as the command group's panel has them.
    void reload();
    // The progress as the conversion reports it.
    void progressChanged();

protected:
    void showEvent(QShowEvent* e) override;
    // Closed without a button (Esc): the conversion is cancelled, as " Cancel " does.
    void hideEvent(QHideEvent* e) override;

private:
    void BtnApplyConvertClick();

    app::ConvertCommands& m_commands;
    QButtonGroup* m_group = nullptr;
    QRadioButton* m_options[3] = {};
    ProgressRows* m_progress = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_answered = false; // a button ended this showing
};

} // namespace orbedit::gui
