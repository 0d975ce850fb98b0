/*
 * Turns each browsing command into a views::ViewModel call made through Document::changeView by
 * way of the private run, so the document applies the change to its views. Fill_All instead
 * rebuilds every view between showing and hiding the wait notice, then announces a selection
 * change itself. pc1Change records the tab with the shell and decides, tab by tab, whether a sort,
 * a warning or hiding the options window follows.
 */
#include "app/ViewCommands.h"

namespace orbedit::app {

void ViewCommands::Fill_All() {
    const views::ViewModel& v = m_document.views();
    // The notice is shown through the view model before the rebuild and hidden after it, so it
    // stays up for the whole rebuild.
    v.DisplayInfo(viewMessages(m_messages).pleaseWait, true);
    m_document.rebuildViews();
    v.DisplayInfo(std::string(), false);
    m_document.announce(SessionChange::of(SessionChange::Kind::Selection));
}

bool ViewCommands::pc1Change(int tab) {
    m_shell.setActiveTab(tab);
    switch (tab) {
    case 1:
        // Tab 1 forces slot order only when another sort is active, which avoids a needless view
        // change.
        if (m_document.views().filter().kind != views::KindSlotOrder) {
            run([](views::ViewModel& v) { v.rgSortClick(views::KindSlotOrder); });
        }
        return true;
    case 2:
        if (!m_document.isLoaded()) {
            // The switch to tab 2 still happens without a loaded file, only with a warning. False
            // means the options window need not be hidden.
            m_ui.showMessage(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        }
        return false;
    case 3:
        // Tab 3 warns when no update file is loaded and, like tab 1, asks for the options window
        // to be hidden.
        if (!m_document.hasUpdateFile()) {
            m_ui.showMessage(m_messages.text("v_010"), "Warning", MessageKind::Warning);
        }
        return true;
    default:
        return false;
    }
}

void ViewCommands::SatListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.SatListItemClick(entry); });
}

void ViewCommands::TpListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.TpListItemClick(entry); });
}

void ViewCommands::ProvListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.ProvListItemClick(entry); });
}

void ViewCommands::CaIDListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.CaIDListItemClick(entry); });
}

void ViewCommands::LgListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.LgListItemClick(entry); });
}

void ViewCommands::pcByChange(int page) {
    run([page](views::ViewModel& v) { v.pcByChange(page); });
}

void ViewCommands::rgTriClick(int scope) {
    run([scope](views::ViewModel& v) { v.rgTriClick(scope); });
}

void ViewCommands::cbSortSatChange(int entry) {
    run([entry](views::ViewModel& v) { v.cbSortSatChange(entry); });
}

void ViewCommands::rgSortClick(int kind) {
    run([kind](views::ViewModel& v) { v.rgSortClick(kind); });
}

void ViewCommands::ComboBox3Change(int entry) {
    run([entry](views::ViewModel& v) { v.ComboBox3Change(entry); });
}

void ViewCommands::BtnRefreshClick() {
    run([](views::ViewModel& v) { v.BtnRefreshClick(); });
}

bool ViewCommands::TVListRightClickCell(int row, int column) {
    bool regroup = false;
    // The view model's answer leaves changeView through the reference capture and is read after
    // the call returns.
    run([&](views::ViewModel& v) { regroup = v.TVListRightClickCell(row, column); });
    return regroup;
}

void ViewCommands::UnGroupBtnClick() {
    run([](views::ViewModel& v) { v.UnGroupBtnClick(); });
}

} // namespace orbedit::app
