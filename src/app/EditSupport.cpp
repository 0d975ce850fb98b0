/*
 * Helpers shared by the editors. They turn a refusal into text and show it according to its kind,
 * run an edit through the document and report any refusal, and read or restore the transponder
 * selection from the view model. runDeletion wraps runPanelEdit so that the removal runs on the
 * main database and, only when it succeeds, the same result is applied to the favourites working
 * lists within that edit.
 */
#include "app/EditSupport.h"

#include "app/EditorSession.h"
#include "app/UserInterface.h"
#include "app/ViewCommands.h"

namespace orbedit::app {

std::string refusalText(const MessageTable& messages, const edit::Refusal& refusal) {
    // The refusal's message keys are resolved through `messages` by this lambda.
    return refusal.text([&messages](const std::string& key) { return messages.text(key); });
}

void showRefusal(UserInterface& ui, const MessageTable& messages, const edit::Refusal& refusal) {
    const std::string text = refusalText(messages, refusal);
    switch (refusal.kind()) {
    case edit::Refusal::Kind::Message:
        ui.showMessage(text, "Information", MessageKind::Information);
        break;
    case edit::Refusal::Kind::Warning:
    case edit::Refusal::Kind::InvalidEntry:
        ui.showMessage(text, "Warning", MessageKind::Warning);
        break;
    // Silent refusals go to the status line instead of a message box.
    case edit::Refusal::Kind::Silent:
        ui.showStatus(text);
        break;
    }
}

bool runPanelEdit(EditorSession& session, const StepOptions& options, edit::EditResult& result,
                  const std::function<edit::EditResult(Workspace&)>& edit, EditScope scope) {
    // The returned flag comes from runEdit unchanged; any refusal is shown whatever that flag is.
    const bool done = session.document().runEdit(options, result, edit, scope);
    if (!result.ok()) {
        showRefusal(session.ui(), session.messages(), *result.refusal);
    }
    return done;
}

bool runDeletion(EditorSession& session, const StepOptions& options, edit::EditResult& result,
                 const std::function<edit::EditResult(core::ChannelDatabase&)>& remove, EditScope scope) {
    return runPanelEdit(
        session, options, result,
        [&remove](Workspace& w) {
            edit::EditResult r = remove(w.main);
            // The favourites follow only a removal that succeeded, so the grids are not remapped
            // for a refused deletion.
            if (r.ok()) {
                r.applyTo(w.favourites);
            }
            return r;
        },
        scope);
}

int selectedTransponder(const EditorSession& session) {
    const views::ViewModel& v = session.views();
    const views::ListEntry* sat = v.satList().selected();
    // Gives -1 unless the transponder page is shown with entries selected in both SatList and
    // TpList.
    if (v.page() != views::PageTransponder || sat == nullptr || v.tpList().selected() == nullptr) {
        return -1;
    }
    const int slot = v.state().transponder;
    const core::ChannelDatabase& db = session.mainDb();
    // The view state's transponder must be in range and belong to the satellite whose tag is
    // selected; a stale state gives -1.
    if (slot < 0 || slot >= db.transponderCount() || db.transponder(slot).satellite() != sat->tag) {
        return -1;
    }
    return slot;
}

void showTransponderPage(EditorSession& session) {
    ViewCommands& commands = session.viewCommands();
    commands.pcByChange(views::PageTransponder);
    // After the page switch, the satellite entry that is already selected is clicked again.
    commands.SatListItemClick(session.views().satList().selectedIndex());
}

} // namespace orbedit::app
