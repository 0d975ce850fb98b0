/*
 * Answers the editor's dialogs for a script. Messages and status texts are recorded for refusedBy,
 * confirmations return the confirm flag, and file dialogs return the names set from the command
 * line.
 */
#include "cli/CliUser.h"

#include "core/ChannelFileReader.h"

#include <iostream>

namespace orbedit::cli {

void CliUser::showStatus(const std::string& text) {
    lastStatus = text;
    if (verbose) {
        std::cerr << "status: " << text << '\n';
    }
}

void CliUser::showMessage(const std::string& text, const std::string& title, app::MessageKind kind) {
    (void)title;
    (void)kind;
    messages.push_back(text);
}

bool CliUser::askYesNo(const std::string& text, const std::string& title, app::MessageKind kind) {
    (void)text;
    (void)title;
    (void)kind;
    return confirm;
}

void CliUser::showPanel(int tag) {
    // With no panel script set, the panel is left as shown.
    if (onPanel) {
        onPanel(tag);
    }
}

int CliUser::chooseModel() {
    // Answered at most once per answerModelWith: with --model 2 the first call returns
    // kModel2Button and any later call returns Cancel.
    if (m_modelAnswered || !model) {
        return core::ChannelFileReader::kCancelButton;
    }
    m_modelAnswered = true;
    switch (*model) {
    case 1:
        return core::ChannelFileReader::kModel1Button;
    case 2:
        return core::ChannelFileReader::kModel2Button;
    case 3:
        return core::ChannelFileReader::kModel3Button;
    // Any number outside 1 to 3 cancels too.
    default:
        return core::ChannelFileReader::kCancelButton;
    }
}

std::optional<std::string> CliUser::chooseOpenFile(const app::FileDialogRequest& request) {
    (void)request;
    return openFile;
}

std::optional<std::string> CliUser::chooseSaveFile(const app::FileDialogRequest& request) {
    (void)request;
    return saveFile;
}

} // namespace orbedit::cli
