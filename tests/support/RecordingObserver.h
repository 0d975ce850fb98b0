/*
 * Attaches to the session when constructed and detaches when destroyed, keeping each reported
 * change in arrival order so a test can read the list or ask whether a kind appeared.
 */
#pragma once

#include "app/EditorSession.h"
#include "app/SessionChange.h"

#include <algorithm>
#include <vector>

namespace orbedit::testsupport {

// Records every change a session reports while it is attached.
class RecordingObserver : public app::SessionObserver {
public:
    explicit RecordingObserver(app::EditorSession& session) : m_session(session) { m_session.addObserver(this); }
    ~RecordingObserver() override { m_session.removeObserver(this); }

    void sessionChanged(const app::SessionChange& change) override { changes.push_back(change); }
    bool saw(app::SessionChange::Kind kind) const {
        return std::any_of(changes.begin(), changes.end(), [kind](const auto& c) { return c.kind == kind; });
    }

    std::vector<app::SessionChange> changes;

private:
    // Held by reference: the session must outlive this observer, whose destructor calls back into
    // it.
    app::EditorSession& m_session;
};

} // namespace orbedit::testsupport
