/*
 * A history step that replays its recorded DocumentDelta through the session. Undo applies the
 * delta backwards and restores the views as they stood before; redo applies it forwards with the
 * views after. A following step is absorbed when the delta accepts the next one's change to the
 * favourites.
 */
#include "app/RecordedChange.h"

#include "app/EditorSession.h"

namespace orbedit::app {

RecordedChange::RecordedChange(EditorSession& session, std::string text, int mergeId, DocumentDelta delta,
                               views::ViewState viewBefore, views::ViewState viewAfter)
    : UndoCommand(std::move(text)), m_session(session), m_mergeId(mergeId), m_delta(std::move(delta)),
      m_viewBefore(std::move(viewBefore)), m_viewAfter(std::move(viewAfter)) {}

void RecordedChange::undo() {
    m_session.applyStep(m_delta, false, m_viewBefore);
}

void RecordedChange::redo() {
    m_session.applyStep(m_delta, true, m_viewAfter);
}

// The merged step keeps its own view-before and takes the later step's view-after, so one undo
// goes back to before the first step.
bool RecordedChange::mergeWith(const UndoCommand& next) {
    const auto* other = dynamic_cast<const RecordedChange*>(&next);
    if (other == nullptr || &other->m_session != &m_session ||
        !m_delta.mergeFavourites(other->m_delta, m_session.favourites())) {
        return false;
    }
    m_viewAfter = other->m_viewAfter;
    return true;
}

std::size_t RecordedChange::memoryCost() const {
    return UndoCommand::memoryCost() + m_delta.memoryCost() + sizeof(*this);
}

} // namespace orbedit::app
