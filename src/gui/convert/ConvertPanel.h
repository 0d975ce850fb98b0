#pragma once

#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace orbedit::app {
class ConvertCommands;
}

namespace orbedit::gui {

// `PanConvert`: the target model of a model conversion, shown in the host window as "Conversion Setting". The
// source model's button is not offered and none is selected when it opens.
class ConvertPanel : public QWidget {
    Q_OBJECT
public:
    explicit ConvertPanel(app::ConvertCommands& commands, QWidget* parent = nullptr);

    QRadioButton* option(int i) const { return m_options[i]; }
    // The buttons as the command group's panel has them.
    void reload();

protected:
    void showEvent(QShowEvent* e) override;
    // Closed without a button (Esc): the conversion is cancelled, as " Cancel " does.
    void hideEvent(QHideEvent* e) override;

private:
    void BtnApplyConvertClick();

    app::ConvertCommands& m_commands;
    QButtonGroup* m_group = nullptr;
    QRadioButton* m_options[3] = {};
    bool m_answered = false; // a button ended this showing
};

} // namespace orbedit::gui
