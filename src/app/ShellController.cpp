/*
 * Updates the window's shell state for commands and file events. Each update except setActiveTab
 * ends in changed(), which announces one Shell change through the document so views refresh the
 * caption, labels and tab. mainLoaded builds its caption from the main database's model as it
 * stands when the call runs.
 */
#include "app/ShellController.h"

namespace orbedit::app {

namespace {

const std::string kCaptionPrefix = "V.O.R.N ZUX+ v3.00 - ";

} // namespace

std::string ShellController::modelCaption() const {
    return kCaptionPrefix + m_messages.text("v_002") + core::modelCaptionSuffix(m_document.mainDb().model());
}

void ShellController::changed() {
    m_document.announce(SessionChange::of(SessionChange::Kind::Shell));
}

void ShellController::setCaption(std::string caption) {
    m_state.caption = std::move(caption);
    changed();
}

void ShellController::setActiveTab(int tab) {
    // Tabs outside 1..3 are ignored, and the previous tab stays.
    if (tab >= 1 && tab <= 3) {
        m_state.activeTab = tab;
    }
}

void ShellController::showTab(int tab) {
    // The change is reported even when setActiveTab ignored the tab.
    setActiveTab(tab);
    changed();
}

void ShellController::mainLoaded(const std::filesystem::path& path) {
    m_state.pathLabel = "Source File: " + path.string();
    m_state.caption = modelCaption();
    m_state.editingShown = true;
    // The tab is set directly, because showTab would announce a second change.
    m_state.activeTab = 2;
    changed();
}

void ShellController::mainSaved(const std::filesystem::path& path) {
    m_state.pathLabel = "Source File: " + path.string();
    changed();
}

void ShellController::updateLoaded(const std::filesystem::path& path, core::ReceiverModel model, bool showTab) {
    static const char* const kLabels[] = {"Update File (Model LUMEN/LUMEN E): ", "Update File (Model TQ3S/TQ2S/VX9): ",
                                          "Update File (Model TQ2S PLUS): "};
    // The label is picked by modelNumber minus one: model number 1 takes the first label and 3
    // takes the last.
    m_state.mergeLabel = kLabels[core::modelNumber(model) - 1] + path.filename().string();
    m_state.mergeLabelShown = true;
    if (showTab) {
        m_state.activeTab = 3;
    }
    changed();
}

void ShellController::hideMergeLabel() {
    m_state.mergeLabelShown = false;
    changed();
}

} // namespace orbedit::app
