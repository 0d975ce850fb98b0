/*
 * Keeps the history as a vector of owned steps, with an index that splits done steps from undone
 * ones and a clean index for the saved state. push adds a step in one of three ways: into an open
 * macro, folded into the step below, or appended after the redo tail is dropped. After appending
 * it trims the oldest steps to the memory limit. beginMacro and endMacro nest by depth, and when
 * the outermost macro ends they push the collected group as one step. undo and redo move the index
 * by one and run the step there, and each change ends in notify.
 */
#include "app/UndoStack.h"

#include <numeric>

namespace orbedit::app {

// A group of steps that are undone and redone as one.
class UndoStack::Macro : public UndoCommand {
public:
    explicit Macro(std::string text) : UndoCommand(std::move(text)) {}

    // Children are undone newest first, so each one meets the state its later siblings have
    // already rolled back. redo runs them in their original order.
    void undo() override {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            (*it)->undo();
        }
    }
    void redo() override {
        for (auto& c : m_children) {
            c->redo();
        }
    }
    std::size_t memoryCost() const override {
        return std::accumulate(m_children.begin(), m_children.end(), UndoCommand::memoryCost(),
                               [](std::size_t sum, const auto& c) { return sum + c->memoryCost(); });
    }
    // Inside a macro, a step folds into the previous child only when both share an id other than
    // -1 and mergeWith accepts. No saved-state check applies here, because the clean index counts
    // only whole steps of the stack.
    void add(std::unique_ptr<UndoCommand> c) {
        if (!m_children.empty() && m_children.back()->id() != -1 && m_children.back()->id() == c->id() &&
            m_children.back()->mergeWith(*c)) {
            return;
        }
        m_children.push_back(std::move(c));
    }
    bool empty() const { return m_children.empty(); }

private:
    std::vector<std::unique_ptr<UndoCommand>> m_children;
};

UndoStack::UndoStack() = default;
UndoStack::~UndoStack() = default;

void UndoStack::push(std::unique_ptr<UndoCommand> command) {
    if (!command) {
        return;
    }
    if (m_macro) {
        m_macro->add(std::move(command));
        return;
    }
    // Pushing after undos drops the redo tail. With 5 steps and index 3, steps 3 and 4 go, and a
    // clean index of 4 becomes -1.
    if (m_index < count()) {
        if (m_cleanIndex > m_index) {
            m_cleanIndex = -1; // the saved state was among the dropped redo steps
        }
        m_commands.erase(m_commands.begin() + m_index, m_commands.end());
    }
    UndoCommand* top = m_index > 0 ? m_commands[static_cast<std::size_t>(m_index - 1)].get() : nullptr;
    // No merge happens while the top step is the saved state. Otherwise the index would stay equal
    // to the clean index and isClean would hide the change. A merge leaves the index as it is.
    if (top != nullptr && top->id() != -1 && top->id() == command->id() && m_cleanIndex != m_index &&
        top->mergeWith(*command)) {
        notify();
        return;
    }
    m_commands.push_back(std::move(command));
    ++m_index;
    trimToLimit();
    notify();
}

void UndoStack::beginMacro(std::string text) {
    // Only the outermost beginMacro creates the group and takes its text. Nested calls only raise
    // the depth.
    if (m_macroDepth++ == 0) {
        m_macro = std::make_unique<Macro>(std::move(text));
    }
}

void UndoStack::endMacro() {
    // An endMacro at depth 0 is ignored, and inner ends only lower the depth.
    if (m_macroDepth == 0 || --m_macroDepth > 0) {
        return;
    }
    // The macro is moved out before push, so push sees no open macro and records the group on the
    // stack itself.
    std::unique_ptr<Macro> macro = std::move(m_macro);
    if (!macro->empty()) {
        push(std::move(macro));
    } else {
        // An empty group is not recorded, but the handler still runs because inMacro, canUndo and
        // isClean may now answer differently.
        notify();
    }
}

void UndoStack::undo() {
    if (!canUndo()) {
        return;
    }
    // The index moves first, so the step at the new index is the one just undone and redo replays
    // it from there.
    --m_index;
    m_commands[static_cast<std::size_t>(m_index)]->undo();
    notify();
}

void UndoStack::redo() {
    if (!canRedo()) {
        return;
    }
    m_commands[static_cast<std::size_t>(m_index)]->redo();
    ++m_index;
    notify();
}

std::string UndoStack::undoText() const {
    return canUndo() ? m_commands[static_cast<std::size_t>(m_index - 1)]->text() : std::string();
}

std::string UndoStack::redoText() const {
    return canRedo() ? m_commands[static_cast<std::size_t>(m_index)]->text() : std::string();
}

void UndoStack::setClean() {
    m_cleanIndex = m_index;
    notify();
}

void UndoStack::clear() {
    m_commands.clear();
    // Steps collected by an open macro are thrown away along with the depth.
    m_macro.reset();
    m_macroDepth = 0;
    m_index = 0;
    m_cleanIndex = 0;
    notify();
}

void UndoStack::setMemoryLimit(std::size_t bytes) {
    m_memoryLimit = bytes;
    // Lowering the limit trims at once, not on the next push.
    trimToLimit();
    notify();
}

std::size_t UndoStack::memoryCost() const {
    return std::accumulate(m_commands.begin(), m_commands.end(), std::size_t{0},
                           [](std::size_t sum, const auto& c) { return sum + c->memoryCost(); });
}

void UndoStack::trimToLimit() {
    if (m_memoryLimit == 0) {
        return;
    }
    // Example: limit 100, three steps of 40 each and index 3. Step 0 goes and the total becomes
    // 80. The loop then stops, as 80 is within the limit. drop never exceeds index - 1.
    std::size_t total = memoryCost();
    int drop = 0;
    // Only done steps are dropped, oldest first; the newest step stays whatever it costs.
    while (drop < m_index - 1 && total > m_memoryLimit) {
        total -= m_commands[static_cast<std::size_t>(drop)]->memoryCost();
        ++drop;
    }
    if (drop == 0) {
        return;
    }
    m_commands.erase(m_commands.begin(), m_commands.begin() + drop);
    m_index -= drop;
    // A clean index inside the dropped range becomes -1, and one above it shifts down with the
    // index.
    m_cleanIndex = m_cleanIndex >= drop ? m_cleanIndex - drop : -1;
}

void UndoStack::notify() const {
    if (m_changed) {
        m_changed();
    }
}

} // namespace orbedit::app
