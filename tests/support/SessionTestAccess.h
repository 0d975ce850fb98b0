#pragma once

#include "app/EditorSession.h"

namespace orbedit::app {

// Writable access to a session's data for setting up a test, past the history: what a test arranges here is
// not a step the user could undo.
struct SessionTestAccess {
    static core::ChannelDatabase& main(EditorSession& s) { return s.m_main; }
    static core::ChannelDatabase& update(EditorSession& s) { return s.m_update; }
    static favourites::FavouriteWorkingLists& favourites(EditorSession& s) { return s.m_favourites; }
    static favourites::FavouriteWorkingLists& updateFavourites(EditorSession& s) { return s.m_updateFavourites; }
    static views::ViewModel& views(EditorSession& s) { return s.m_views; }
    // Tells the views that the data changed under them, as a step would.
    static void changed(EditorSession& s) { s.notify(SessionChange::of(SessionChange::Kind::Reload)); }
};

} // namespace orbedit::app
