#pragma once

#include "app/EditorSession.h"
#include "app/MessageTable.h"
#include "views/ViewModel.h"

namespace orbedit::app {

// The view texts in the language of the message table.
views::ViewMessages viewMessages(const MessageTable& table);

// Rebuilds every view of the main database: lists, options and grids, then the favourites working lists of
// the main database (not while a clean-up runs: it keeps the user's grids) and of a loaded update database.
void Fill_All(EditorSession& session, bool cleanupRunning = false);

// Tab change of `pc1` (tabs 1..3). Returns true when a shown filter options window must be hidden.
bool pc1Change(EditorSession& session, int tab);

} // namespace orbedit::app
