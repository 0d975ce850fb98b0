#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace orbedit::app {
class CleanCommands;
}

namespace orbedit::gui {

// `PanClean`: the clean-up's results, shown in the host window under the caption "v_006": the log in `MemoClean`,
// " Fermer " and "Save log file".
class CleanResultsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CleanResultsPanel(app::CleanCommands& commands, QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return m_memo; }
    // The log and the caption as the command group has them.
    void reload();

protected:
    void showEvent(QShowEvent* e) override;

private:
    app::CleanCommands& m_commands;
    QPlainTextEdit* m_memo = nullptr;
};

} // namespace orbedit::gui
