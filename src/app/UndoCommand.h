#pragma once

#include <cstddef>
#include <string>

namespace orbedit::app {

// One step of the session's history. The session records a step after running it, so the stack never calls
// redo() when a step is pushed; redo() repeats it after an undo().
class UndoCommand {
public:
    explicit UndoCommand(std::string text = {}) : m_text(std::move(text)) {}
    virtual ~UndoCommand() = default;
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;

    virtual void undo() = 0;
    virtual void redo() = 0;

    // Steps with the same id (not -1) may fold into one, as repeated small edits of one thing do.
    virtual int id() const { return -1; }
    // Folds `next`, which ran right after this step, into it. False when they cannot be one step.
    virtual bool mergeWith(const UndoCommand& next) {
        (void)next;
        return false;
    }
    // Bytes this step keeps alive; the stack drops its oldest steps beyond its memory limit.
    virtual std::size_t memoryCost() const { return sizeof(*this) + m_text.capacity(); }

    // What the Edit menu names: "Undo " + text().
    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

} // namespace orbedit::app
