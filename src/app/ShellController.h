#pragma once

#include "app/Document.h"
#include "app/MessageTable.h"

#include <filesystem>
#include <string>

namespace orbedit::app {

// The window's visible shell state that commands change.
struct ShellState {
    bool editingShown = false; // tab set, "Source File" label and "Edition" menu
    std::string caption = "V.O.R.N ZUX Plus - v3.00";
    std::string pathLabel;
    std::string mergeLabel;
    bool mergeLabelShown = false;
    int activeTab = 1; // 1, 2, 3
};

// Keeps the shell state: the caption, the labels above the tabs and the tab shown. Every change but a tab the
// user chose himself is reported as a Shell change.
class ShellController {
public:
    ShellController(Document& document, const MessageTable& messages) : m_document(document), m_messages(messages) {}

    const ShellState& state() const { return m_state; }
    // "V.O.R.N ZUX+ v3.00 - " + "v_002" + the model of the main database.
    std::string modelCaption() const;

    void setCaption(std::string caption);
    // The user chose a tab: nothing to report, the window shows it already.
    void setActiveTab(int tab);
    // A command shows a tab.
    void showTab(int tab);
    // A main file was loaded: the editing tabs, its path and the model caption; the second tab is shown.
    void mainLoaded(const std::filesystem::path& path);
    // An update file was loaded: the label names it with its model; `showTab` shows the update tab.
    // The main database was saved as `path`: the label names the file written.
    void mainSaved(const std::filesystem::path& path);
    void updateLoaded(const std::filesystem::path& path, core::ReceiverModel model, bool showTab);
    void hideMergeLabel();

private:
    void changed();

    Document& m_document;
    const MessageTable& m_messages;
    ShellState m_state;
};

} // namespace orbedit::app
