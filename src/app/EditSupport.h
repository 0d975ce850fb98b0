#pragma once

#include "app/Document.h"
#include "app/MessageTable.h"
#include "edit/EditResult.h"
#include "edit/Refusal.h"

#include <functional>
#include <string>

namespace orbedit::app {

class EditorSession;
class UserInterface;

// Keys of the browsing lists as the editing commands take them (the desktop toolkit's key codes).
namespace listkey {
constexpr int kReturn = 13;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
} // namespace listkey

// The text of an editing command's refusal in the language of the message table.
std::string refusalText(const MessageTable& messages, const edit::Refusal& refusal);

// Tells the user why an editing command did not go on: a message box for messages, a warning box for warnings and
// entries that cannot be stored. A silent refusal only shows in the status bar, where a script can still read it.
void showRefusal(UserInterface& ui, const MessageTable& messages, const edit::Refusal& refusal);

// Runs a panel's edit as one step of the history (Document::runEdit) and shows its refusal, if it was refused.
// Returns whether the edit went through; `result` holds its outcome either way.
bool runPanelEdit(EditorSession& session, const StepOptions& options, edit::EditResult& result,
                  const std::function<edit::EditResult(Workspace&)>& edit, EditScope scope);

// The same for a deletion: on success the favourites working lists follow the slots that went.
bool runDeletion(EditorSession& session, const StepOptions& options, edit::EditResult& result,
                 const std::function<edit::EditResult(core::ChannelDatabase&)>& remove,
                 EditScope scope = EditScope::Deletion);

// The transponder slot of the entry selected in `TpList`, or -1. Only an entry of the transponder page that belongs
// to the selected satellite counts: the list is not refilled while another page is shown.
int selectedTransponder(const EditorSession& session);

// The commands that need the transponder page of `pcBy` ("v_014") switch to it: the transponder list of the
// selected satellite is filled again, so that what it shows belongs to the database as it is now.
void showTransponderPage(EditorSession& session);

} // namespace orbedit::app
