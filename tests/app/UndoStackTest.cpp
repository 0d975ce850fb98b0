// The history: undo and redo order, folding of repeated steps, groups, the saved state and the memory limit.
#include "app/UndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using orbedit::app::UndoCommand;
using orbedit::app::UndoStack;

namespace {

// Adds `amount` to a shared value; steps with an id fold their amounts.
class Add : public UndoCommand {
public:
    // The amount is applied at construction, the way the session runs a step before recording it.
    // The tests therefore expect push to leave the value alone: pushing 1 then 10 gives 11, not
    // 22.
    Add(int& value, int amount, int id = -1, std::size_t cost = 0)
        : UndoCommand("Add " + std::to_string(amount)), m_value(value), m_amount(amount), m_id(id), m_cost(cost) {
        m_value += amount; // the session runs a step before it records it
    }
    void undo() override { m_value -= m_amount; }
    void redo() override { m_value += m_amount; }
    int id() const override { return m_id; }
    // Always accepts and adds the later amount, renaming the step. For example, 1 and 2 with id 7
    // become one step, "Add 3". The cast relies on every pushed step here being an Add.
    bool mergeWith(const UndoCommand& next) override {
        m_amount += static_cast<const Add&>(next).m_amount;
        setText("Add " + std::to_string(m_amount));
        return true;
    }
    std::size_t memoryCost() const override { return m_cost; }

private:
    int& m_value;
    int m_amount;
    int m_id;
    std::size_t m_cost;
};

} // namespace

// Undoing "Add 10" leaves 1. Pushing 100 after that undo drops the "Add 10" redo branch, so there
// are 2 steps and v is 101. Two undos reach 0, and a third changes nothing.
TEST(UndoStack, UndoRedoAndANewStepDropsTheRedoBranch) {
    int v = 0;
    UndoStack stack;
    int notices = 0;
    stack.setChangedHandler([&] { ++notices; });
    EXPECT_FALSE(stack.canUndo());
    stack.push(std::make_unique<Add>(v, 1));
    stack.push(std::make_unique<Add>(v, 10));
    EXPECT_EQ(v, 11);
    EXPECT_EQ(stack.undoText(), "Add 10");
    stack.undo();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(stack.redoText(), "Add 10");
    stack.redo();
    EXPECT_EQ(v, 11);
    stack.undo();
    stack.push(std::make_unique<Add>(v, 100));
    EXPECT_EQ(v, 101);
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(stack.count(), 2);
    stack.undo();
    stack.undo();
    stack.undo(); // nothing left: no effect
    EXPECT_EQ(v, 0);
    EXPECT_GT(notices, 0);
}

// 1 and 2 with id 7 fold into one step. After setClean, 4 with the same id becomes a separate
// step, so the saved state can be reached again. Undoing 8 and 4 gives 3, which is clean.
TEST(UndoStack, StepsWithOneIdFoldExceptIntoTheSavedState) {
    int v = 0;
    UndoStack stack;
    stack.push(std::make_unique<Add>(v, 1, 7));
    stack.push(std::make_unique<Add>(v, 2, 7));
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Add 3");
    stack.setClean();
    stack.push(std::make_unique<Add>(v, 4, 7));
    EXPECT_EQ(stack.count(), 2) << "the saved state stays reachable";
    stack.push(std::make_unique<Add>(v, 8, 8));
    EXPECT_EQ(stack.count(), 3);
    stack.undo();
    stack.undo();
    EXPECT_TRUE(stack.isClean());
    EXPECT_EQ(v, 3);
}

// Steps pushed inside beginMacro/endMacro become one step named "Both". Its undo removes 3 and its
// redo restores 3. A group with no steps adds nothing to the count.
TEST(UndoStack, AMacroIsOneStep) {
    int v = 0;
    UndoStack stack;
    stack.beginMacro("Both");
    stack.push(std::make_unique<Add>(v, 1));
    stack.push(std::make_unique<Add>(v, 2));
    EXPECT_FALSE(stack.canUndo()) << "not while the group is open";
    stack.endMacro();
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "Both");
    stack.undo();
    EXPECT_EQ(v, 0);
    stack.redo();
    EXPECT_EQ(v, 3);
    stack.beginMacro("Nothing");
    stack.endMacro();
    EXPECT_EQ(stack.count(), 1) << "an empty group leaves no step";
}

// The clean mark moves with undo and redo around the save. Pushing 5 after undoing past the save
// discards the saved state with the redo branch, so cleanIndex is -1 and nothing is clean until
// clear().
TEST(UndoStack, CleanStateFollowsSaveUndoAndLostSteps) {
    int v = 0;
    UndoStack stack;
    EXPECT_TRUE(stack.isClean());
    stack.push(std::make_unique<Add>(v, 1));
    EXPECT_FALSE(stack.isClean());
    stack.setClean();
    EXPECT_TRUE(stack.isClean());
    stack.undo();
    EXPECT_FALSE(stack.isClean()) << "undo past the save modifies the file again";
    stack.redo();
    EXPECT_TRUE(stack.isClean());
    stack.undo();
    stack.push(std::make_unique<Add>(v, 5));
    stack.undo();
    EXPECT_FALSE(stack.isClean()) << "the saved state was dropped with the redo branch";
    EXPECT_EQ(stack.cleanIndex(), -1);
    stack.clear();
    EXPECT_TRUE(stack.isClean());
}

// Ten steps of cost 300 under a limit of 1000 keep the newest 3 (900). A step costing 5000 evicts
// all the others but stays itself. Evicted steps keep their effect: v goes from 11 to 10 after the
// undo, not to 0.
TEST(UndoStack, OldestStepsGoBeyondTheMemoryLimit) {
    int v = 0;
    UndoStack stack;
    stack.setMemoryLimit(1000);
    for (int i = 0; i < 10; ++i) {
        stack.push(std::make_unique<Add>(v, 1, -1, 300));
    }
    EXPECT_EQ(stack.count(), 3);
    EXPECT_LE(stack.memoryCost(), 1000u);
    stack.push(std::make_unique<Add>(v, 1, -1, 5000));
    EXPECT_EQ(stack.count(), 1) << "the newest step stays whatever it costs";
    stack.undo();
    EXPECT_EQ(v, 10);
}
