#pragma once

// Menu entries by the objectName a language file or a screen reader knows them by: tests name the entries as the
// user and the language files see them; the window itself addresses them by MenuCommand.
#include "gui/MainWindow.h"

#include <QAction>
#include <QString>

#include <optional>

namespace orbedit::testsupport {

inline std::optional<gui::MenuCommand> menuCommand(const gui::TfmMain& window, const QString& objectName) {
    for (int i = 0; i < gui::kMenuCommandCount; ++i) {
        const auto command = static_cast<gui::MenuCommand>(i);
        if (window.action(command)->objectName() == objectName) {
            return command;
        }
    }
    return std::nullopt;
}

// The entry, or null when the window has none of that name.
inline QAction* menuAction(const gui::TfmMain& window, const QString& objectName) {
    const std::optional<gui::MenuCommand> command = menuCommand(window, objectName);
    return command ? window.action(*command) : nullptr;
}

// Runs the entry's command as if the user had chosen it.
inline void triggerMenu(gui::TfmMain& window, const QString& objectName) {
    if (const std::optional<gui::MenuCommand> command = menuCommand(window, objectName)) {
        window.trigger(*command);
    }
}

} // namespace orbedit::testsupport
