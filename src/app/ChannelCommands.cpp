/*
 * Routes the channel list's clicks, keys and setting buttons, and double clicks in the grids, to
 * the channel editor, with one ChannelPanel kept from opening to applying. A click selects through
 * the view model without reporting it, and selectedChannel then turns the selected entry into the
 * service slot that change and remove act on. Add needs the transponder page and acts on its
 * selected transponder instead. Applying validates the panel, closes it and writes the channel as
 * one history step scoped to a service. Deletion asks first and runs as a service deletion step,
 * and every refusal from the editor is shown and ends the command with false.
 */
#include "app/ChannelCommands.h"

#include "app/EditSupport.h"
#include "app/EditorSession.h"
#include "edit/ChannelEditor.h"
#include "edit/EntryText.h"

namespace orbedit::app {

// The entry's tag is taken as the slot only when it lies in [0, serviceCount). With 5 services,
// tag 5 gives -1, as do no selection and a negative tag.
int ChannelCommands::selectedChannel() const {
    const views::ListEntry* e = m_session.views().chanList().selected();
    if (e == nullptr || e->tag < 0 || e->tag >= m_session.mainDb().serviceCount()) {
        return -1;
    }
    return e->tag;
}

void ChannelCommands::ChanListItemClick(int entry) {
    // The list shows the selection already.
    m_session.document().changeView([entry](views::ViewModel& v) { v.selectChannel(entry); }, false);
    // Reads back the selection just made, so an entry of -1 or one whose tag is out of range
    // leaves the panel as it was.
    const int slot = selectedChannel();
    if (slot >= 0) {
        edit::ChannelEditor::ChanListItemClick(m_session.mainDb(), m_session.favourites(), slot, m_panel);
    }
}

bool ChannelCommands::ChanSettingClick(int tag) {
    switch (tag) {
    case 1:
        return add();
    case 2:
        return change();
    case 3:
        return remove();
    default:
        return false;
    }
}

bool ChannelCommands::ChanListKeyDown(int key) {
    switch (key) {
    case listkey::kUp:
    case listkey::kDown:
        // The list has already moved, so clicking its new index again makes the selection and the
        // panel follow it.
        ChanListItemClick(m_session.views().chanList().selectedIndex());
        return true;
    case listkey::kInsert:
        add();
        return true;
    case listkey::kReturn:
        // Return and Delete first select the list's current entry again, so that change and remove
        // act on what the list highlights. Their results are ignored, and the key still counts as
        // handled.
        ChanListItemClick(m_session.views().chanList().selectedIndex());
        change();
        return true;
    case listkey::kDelete:
        ChanListItemClick(m_session.views().chanList().selectedIndex());
        remove();
        return true;
    default:
        return false;
    }
}

bool ChannelCommands::add() {
    // Adding needs a transponder to add to: on any other page the refusal is shown and the
    // transponder page opened, so that the user can try again.
    if (m_session.views().page() != views::PageTransponder) {
        showRefusal(m_session.ui(), m_session.messages(), edit::Refusal::transponderPageNeeded());
        showTransponderPage(m_session);
        return false;
    }
    const int transponder = selectedTransponder(m_session);
    if (auto refused = edit::ChannelEditor::openAdd(m_session.mainDb(), transponder, m_panel)) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    // The new channel has no list entry yet, so nothing stays selected while the panel is open.
    m_session.document().changeView([](views::ViewModel& v) { v.selectChannel(-1); }, false);
    m_session.ui().showPanel(kPanelTag);
    m_panel.adding = false;
    m_panel.fromChannelList = false;
    return true;
}

bool ChannelCommands::change() {
    m_panel.adding = false;
    const int slot = selectedChannel();
    if (slot < 0) {
        showRefusal(m_session.ui(), m_session.messages(), edit::ChannelEditor::noChannel());
        return false;
    }
    if (auto refused = edit::ChannelEditor::openChange(m_session.mainDb(), m_session.favourites(), slot, m_panel)) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    m_session.ui().showPanel(kPanelTag);
    m_panel.fromChannelList = false;
    return true;
}

bool ChannelCommands::ChanEditClick(int grid, const favourites::FavouriteRow& row) {
    if (auto refused =
            edit::ChannelEditor::ChanEditClick(m_session.mainDb(), m_session.updateDb(), m_session.favourites(),
                                               m_session.updateFavourites(), grid, row.name, row.slot, m_panel)) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    m_session.ui().showPanel(kPanelTag);
    m_panel.readOnly = false;
    return true;
}

bool ChannelCommands::BtnApplyChanClick() {
    if (m_panel.readOnly) {
        return false;
    }
    if (auto refused = m_panel.validate()) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    m_session.ui().closePanel();
    // Read before the step, because the flag is cleared after it; the lambda below captures
    // `result` by reference and reads it once the edit has filled it in.
    const bool adding = m_panel.adding;
    edit::EditResult result;
    StepOptions options;
    options.text = adding ? "Add channel" : "Change channel";
    options.afterRebuild = [&result, adding](views::ViewModel& v) {
        if (adding) {
            // Only an added channel is selected afterwards: the entry whose tag equals the slot
            // the editor wrote.
            v.selectChannel(v.chanList().indexOfTag(result.slot));
        }
    };
    // The panel's contents are taken by value before the step starts, so the step writes what the
    // panel held when Apply was pressed.
    const edit::ChannelEdit change = m_panel.edit();
    const bool done = runPanelEdit(
        m_session, options, result,
        [&](Workspace& w) {
            edit::EditResult r = edit::ChannelEditor::apply(w.main, w.favourites, change);
            if (r.ok()) {
                // The slot written is kept on the panel only when the edit succeeded.
                m_panel.aIndex = r.slot;
            }
            return r;
        },
        EditScope::Service);
    // Cleared whether or not the step ran, so the next opening of the panel starts outside add
    // mode.
    m_panel.adding = false;
    m_panel.fromChannelList = false;
    return done;
}

void ChannelCommands::BtnCancelChanClick() {
    m_session.ui().closePanel();
    edit::ChannelEditor::cancel(m_panel);
    m_panel.adding = false;
}

bool ChannelCommands::remove() {
    m_panel.adding = false;
    const int slot = selectedChannel();
    if (slot < 0) {
        showRefusal(m_session.ui(), m_session.messages(), edit::ChannelEditor::noChannel());
        return false;
    }
    // Answering No returns before any step exists, so nothing is recorded in the history.
    if (!m_session.ui().askYesNo(edit::trimEntry(m_session.messages().text("v_022")), "Confirmation",
                                 MessageKind::Confirmation)) {
        return false;
    }
    edit::EditResult result;
    StepOptions options;
    options.text = "Delete channel";
    // The deleted slot is gone, so no channel stays selected.
    options.afterRebuild = [](views::ViewModel& v) { v.selectChannel(-1); };
    const bool done = runDeletion(
        m_session, options, result,
        [slot](core::ChannelDatabase& db) { return edit::ChannelEditor::deleteChannel(db, slot); },
        EditScope::ServiceDeletion);
    return done;
}

} // namespace orbedit::app
