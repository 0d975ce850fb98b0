#pragma once

#include "app/EditorSession.h"

#include <functional>

namespace orbedit::app {

// Setting up a session's data for a test through the document's public interface. What a test arranges here is
// not a step the user could undo: the history starts anew afterwards.
struct SessionTestAccess {
    // Runs `arrange` on the main database and its working lists, then forgets the step.
    static void arrange(EditorSession& s, const std::function<void(Workspace&)>& arrange) {
        StepOptions options;
        options.text = "Test set-up";
        s.document().runStep(options, [&](Workspace& w) -> std::optional<StepReport> {
            arrange(w);
            return StepReport::whole();
        });
        s.document().clearHistory();
    }
    // The main database becomes `db` as it stands (not normalised, working lists untouched).
    static void setMain(EditorSession& s, core::ChannelDatabase db) {
        arrange(s, [&db](Workspace& w) { w.main = std::move(db); });
    }
    // The update database becomes `db` as an update load makes it (normalised, its lists showing main twins).
    static void setUpdate(EditorSession& s, core::ChannelDatabase db) {
        s.document().replaceUpdate(db, LoadedFile{"update.zcn", "", ".zcn"});
    }
};

} // namespace orbedit::app
