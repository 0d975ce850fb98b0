#pragma once

#include "app/UserInterface.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::testsupport {

// A user who answers from a script and records everything the commands show.
class ScriptedUser : public app::UserInterface {
public:
    struct Message {
        std::string text;
        std::string title;
        app::MessageKind kind;
    };

    // Script: the next answers, consumed in order. An empty queue answers No / Cancel.
    std::deque<bool> yesNoAnswers;
    std::deque<int> modelAnswers;
    std::deque<std::optional<std::string>> openFiles;
    std::deque<std::optional<std::string>> saveFiles;
    std::deque<app::SaveChoice> saveChoices; // empty: Cancel
    // What the user does while an editing panel is shown (fill the fields, press Apply); the panel closes when
    // this returns. Unset: the panel is closed at once, as with Esc.
    std::function<void(int tag)> onPanel;

    // Record.
    std::vector<std::string> statuses;
    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<app::FileDialogRequest> openRequests;
    std::vector<app::FileDialogRequest> saveRequests;
    std::vector<int> panels;
    int panelCloses = 0;
    // What the wait notice showed (empty texts of hidden notices are not kept).
    std::vector<std::string> infos;
    std::vector<Message> saveQuestions;
    int modelDialogs = 0;

    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void showMessage(const std::string& text, const std::string& title, app::MessageKind kind) override {
        messages.push_back({text, title, kind});
    }
    bool askYesNo(const std::string& text, const std::string& title, app::MessageKind kind) override {
        questions.push_back({text, title, kind});
        return pop(yesNoAnswers, false);
    }
    int chooseModel() override {
        ++modelDialogs;
        return pop(modelAnswers, 7);
    }
    std::optional<std::string> chooseOpenFile(const app::FileDialogRequest& request) override {
        openRequests.push_back(request);
        return pop(openFiles, std::optional<std::string>());
    }
    std::optional<std::string> chooseSaveFile(const app::FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return pop(saveFiles, std::optional<std::string>());
    }
    app::SaveChoice askSaveDiscardCancel(const std::string& text, const std::string& title) override {
        saveQuestions.push_back({text, title, app::MessageKind::Warning});
        return pop(saveChoices, app::SaveChoice::Cancel);
    }
    void showPanel(int tag) override {
        panels.push_back(tag);
        if (onPanel) {
            onPanel(tag);
        }
    }
    void closePanel() override { ++panelCloses; }
    void displayInfo(const std::string& text, bool show) override {
        if (show) {
            infos.push_back(text);
        }
    }

    std::string lastStatus() const { return statuses.empty() ? std::string() : statuses.back(); }
    void clear() {
        statuses.clear();
        messages.clear();
        questions.clear();
        openRequests.clear();
        saveRequests.clear();
        panels.clear();
        panelCloses = 0;
        infos.clear();
        saveQuestions.clear();
        modelDialogs = 0;
    }

private:
    template <typename T> static T pop(std::deque<T>& q, T fallback) {
        if (q.empty()) {
            return fallback;
        }
        T v = q.front();
        q.pop_front();
        return v;
    }
};

} // namespace orbedit::testsupport
