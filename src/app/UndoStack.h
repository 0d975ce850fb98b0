#pragma once

#include "app/UndoCommand.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbedit::app {

// The session's history: a list of steps and an index. Steps below the index are done, those above were undone
// and can be redone until a new step is pushed. The clean index marks the state last saved, which gives the
// "modified" flag. Plain C++ in the spirit of the Qt undo framework, which lives in Qt GUI.
class UndoStack {
public:
    static constexpr std::size_t kDefaultMemoryLimit = 64u << 20;

    UndoStack();
    ~UndoStack();

    // Adds a step that has already run. Steps above the index are dropped first. Inside a macro the step joins
    // the macro; otherwise it may fold into the step below (same id, mergeWith), unless that step is the saved
    // state.
    void push(std::unique_ptr<UndoCommand> command);
    // Steps pushed between beginMacro and endMacro are undone and redone as one step named `text`.
    void beginMacro(std::string text);
    void endMacro();
    bool inMacro() const { return m_macroDepth > 0; }

    bool canUndo() const { return !inMacro() && m_index > 0; }
    bool canRedo() const { return !inMacro() && m_index < count(); }
    void undo();
    void redo();
    std::string undoText() const;
    std::string redoText() const;

    int count() const { return static_cast<int>(m_commands.size()); }
    int index() const { return m_index; }
    const UndoCommand* command(int i) const { return m_commands[static_cast<std::size_t>(i)].get(); }

    // The saved state is the current one. -1 when it cannot be reached any more (its step was dropped).
    void setClean();
    int cleanIndex() const { return m_cleanIndex; }
    bool isClean() const { return !inMacro() && m_cleanIndex == m_index; }
    // Forgets every step; the current state counts as saved.
    void clear();

    // Oldest steps are dropped while the steps together keep more than this many bytes (the newest step always
    // stays). 0 means no limit.
    void setMemoryLimit(std::size_t bytes);
    std::size_t memoryLimit() const { return m_memoryLimit; }
    std::size_t memoryCost() const;

    // Called after every change of the index, the clean state or the texts.
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    class Macro;
    void trimToLimit();
    void notify() const;

    std::vector<std::unique_ptr<UndoCommand>> m_commands;
    std::unique_ptr<Macro> m_macro;
    int m_macroDepth = 0;
    int m_index = 0;
    int m_cleanIndex = 0;
    std::size_t m_memoryLimit = kDefaultMemoryLimit;
    std::function<void()> m_changed;
};

} // namespace orbedit::app
