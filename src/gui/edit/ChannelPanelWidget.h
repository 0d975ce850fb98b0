#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orbedit::app {
class ChannelCommands;
class MessageTable;
} // namespace orbedit::app

namespace orbedit::gui {

class RadioGroup;

// The channel panel `PanEditChan` (tag 103), shown in the host window. A service of the update file (a row
// marked "(*)") is shown read-only: its fields cannot be edited and only " Close - Fermer" is offered.
class ChannelPanelWidget : public QWidget {
    Q_OBJECT
public:
    // `messages` gives the title in the window's language.
    ChannelPanelWidget(app::ChannelCommands& commands, const app::MessageTable& messages, QWidget* parent = nullptr);

    void load();

protected:
    // The host window takes its title from the panel when it lends it: the panel shows its state from then on.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void store();

    app::ChannelCommands& m_commands;
    const app::MessageTable& m_messages;
    QWidget* m_place = nullptr;
    QLabel* m_satellite = nullptr;
    QLabel* m_transponder = nullptr;
    QLabel* m_titleList = nullptr; // which list the title renames
    QLineEdit* m_title = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_provider = nullptr;
    QLineEdit* m_serviceId = nullptr;
    QLineEdit* m_pcr = nullptr;
    QLineEdit* m_video = nullptr;
    QLineEdit* m_audio = nullptr;
    std::array<QCheckBox*, 5> m_favourites{};
    QWidget* m_favouritesBox = nullptr;
    RadioGroup* m_type = nullptr;
    RadioGroup* m_ca = nullptr;
    QCheckBox* m_lock = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
    bool m_loading = false;
};

} // namespace orbedit::gui
