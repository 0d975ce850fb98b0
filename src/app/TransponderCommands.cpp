/*
 * Routes the transponder buttons and list keys to add, change and delete. The panel object
 * persists across calls: add and change fill it from the main database, Apply validates it and
 * writes it through runPanelEdit, and Cancel refills it from the current selection. Deletion is
 * confirmed first and then clears the channel selection.
 */
#include "app/TransponderCommands.h"

#include "app/EditSupport.h"
#include "app/EditorSession.h"
#include "app/ViewCommands.h"
#include "edit/EntryText.h"
#include "edit/TransponderEditor.h"

namespace orbedit::app {

bool TransponderCommands::TpSettingClick(int tag) {
    // Unknown tags do nothing and return false.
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

bool TransponderCommands::TpListKeyDown(int key) {
    switch (key) {
    // Up and Down re-run the item click on the newly selected index. The edit keys return true
    // even when add, change or delete refused.
    case listkey::kUp:
    case listkey::kDown:
        m_session.viewCommands().TpListItemClick(m_session.views().tpList().selectedIndex());
        return true;
    case listkey::kInsert:
        add();
        return true;
    case listkey::kReturn:
        change();
        return true;
    case listkey::kDelete:
        remove();
        return true;
    default:
        return false;
    }
}

bool TransponderCommands::add() {
    const views::ListEntry* sat = m_session.views().satList().selected();
    // With no satellite selected, -1 is passed. A refusal is shown and the panel stays closed.
    if (auto refused = edit::TransponderEditor::openAdd(m_session.mainDb(), sat != nullptr ? sat->tag : -1, m_panel)) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    m_session.ui().showPanel(kPanelTag);
    m_panel.adding = false;
    return true;
}

bool TransponderCommands::change() {
    const int slot = selectedTransponder(m_session);
    // A negative slot means no transponder is selected. A refusal from openChange stops without a
    // message.
    if (slot < 0 || edit::TransponderEditor::openChange(m_session.mainDb(), slot, m_panel)) {
        return false;
    }
    m_session.ui().showPanel(kPanelTag);
    m_panel.adding = false;
    return true;
}

bool TransponderCommands::BtnApplyTslClick() {
    if (auto refused = m_panel.validate()) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    m_session.ui().closePanel();
    const bool adding = m_panel.adding;
    edit::EditResult result;
    StepOptions options;
    options.text = adding ? "Add transponder" : "Change transponder";
    // The callback holds result by reference and reads the slot that the apply step stored. An
    // added transponder becomes the selection, with no channel (-1).
    options.afterRebuild = [&result, adding](views::ViewModel& v) {
        if (adding) {
            views::ViewState s = v.state();
            s.transponder = result.slot;
            s.channel = -1;
            v.restore(s);
        }
    };
    const edit::TransponderEdit change = m_panel.edit();
    const bool done = runPanelEdit(
        m_session, options, result,
        [&](Workspace& w) {
            edit::EditResult r = edit::TransponderEditor::apply(w.main, change);
            if (r.ok()) {
                // The panel follows the written slot only when the edit succeeded.
                m_panel.slot = r.slot;
            }
            return r;
        },
        EditScope::Record);
    m_panel.adding = false;
    return done;
}

void TransponderCommands::BtnCancelTslClick() {
    m_session.ui().closePanel();
    m_panel.adding = false;
    const views::ListEntry* sat = m_session.views().satList().selected();
    // Refills the panel from the database for the transponder still selected, replacing what was
    // typed.
    edit::TransponderEditor::TpListItemClick(m_session.mainDb(), sat != nullptr ? sat->tag : -1,
                                             selectedTransponder(m_session), m_panel);
}

bool TransponderCommands::remove() {
    const int slot = selectedTransponder(m_session);
    if (slot < 0) {
        return false;
    }
    if (!m_session.ui().askYesNo(edit::trimEntry(m_session.messages().text("v_016")), "Confirmation",
                                 MessageKind::Confirmation)) {
        return false;
    }
    edit::EditResult result;
    StepOptions options;
    options.text = "Delete transponder";
    // The deleted transponder's channels are gone; what took their slots is not what the user had selected.
    options.afterRebuild = [](views::ViewModel& v) { v.selectChannel(-1); };
    const bool done = runDeletion(m_session, options, result, [slot](core::ChannelDatabase& db) {
        return edit::TransponderEditor::deleteTransponder(db, slot);
    });
    return done;
}

} // namespace orbedit::app
