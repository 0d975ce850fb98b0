#pragma once

#include "app/UserInterface.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::cli {

// Answers the editor's dialogs from the command line: the file to open or save, and the model dialog answered
// once with --model (Cancel when no model was given, and on any second showing).
class CliUser : public app::UserInterface {
public:
    std::optional<std::string> openFile;
    std::optional<std::string> saveFile;
    std::optional<int> model;
    bool verbose = false;
    // Confirmations are answered Yes (the edit command); otherwise No.
    bool confirm = false;
    // What the script does while an editing panel is shown: fill the controls and press Apply.
    std::function<void(int tag)> onPanel;

    std::string lastStatus;
    std::vector<std::string> messages;

    // The next model dialog is answered with `m` (once), whatever was answered before: each file a command loads
    // has its own model option.
    void answerModelWith(std::optional<int> m) {
        model = m;
        m_modelAnswered = false;
    }

    void showStatus(const std::string& text) override;
    void showMessage(const std::string& text, const std::string& title, app::MessageKind kind) override;
    bool askYesNo(const std::string& text, const std::string& title, app::MessageKind kind) override;
    int chooseModel() override;
    std::optional<std::string> chooseOpenFile(const app::FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const app::FileDialogRequest& request) override;
    // A script never loses work by accident: unsaved changes are kept (Cancel).
    app::SaveChoice askSaveDiscardCancel(const std::string&, const std::string&) override {
        return app::SaveChoice::Cancel;
    }
    void showPanel(int tag) override;

private:
    bool m_modelAnswered = false;
};

} // namespace orbedit::cli
