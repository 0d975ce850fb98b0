#pragma once

#include "app/DocumentDelta.h"
#include "app/UndoCommand.h"
#include "views/ViewModel.h"

namespace orbedit::app {

class EditorSession;

// A step of the history as the session recorded it while it ran: what it did to the main database and the
// favourites working lists, and where the views stood before and after it.
class RecordedChange : public UndoCommand {
public:
    RecordedChange(EditorSession& session, std::string text, int mergeId, DocumentDelta delta,
                   views::ViewState viewBefore, views::ViewState viewAfter);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const UndoCommand& next) override;
    std::size_t memoryCost() const override;

private:
    EditorSession& m_session;
    int m_mergeId;
    DocumentDelta m_delta;
    views::ViewState m_viewBefore;
    views::ViewState m_viewAfter;
};

} // namespace orbedit::app
