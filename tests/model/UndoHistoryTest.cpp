// The history of a window as a value: steps done and undone, the redo steps that a new step
// drops, the labels, the saved place, and steps that hold what they own.
#include "model/UndoHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Replays a script against a history of ints: 'r' records the next number, 'u' undoes, 'd'
// redoes, 's' marks the saved place, 'f' forgets it. The letters applied are each step's label.
struct Script
{
    UndoHistory<int> history;
    int next = 1;
    std::string applied;

    void Play(const std::string& script)
    {
        for (char op : script) {
            switch (op) {
            case 'r':
                history.Record("step " + std::to_string(next), next);
                next++;
                break;
            case 'u':
                if (const int* step = history.Undo())
                    applied += "-" + std::to_string(*step);
                break;
            case 'd':
                if (const int* step = history.Redo())
                    applied += "+" + std::to_string(*step);
                break;
            case 's':
                history.MarkSaved();
                break;
            case 'f':
                history.ForgetSaved();
                break;
            }
        }
    }
};

TEST(UndoHistoryTest, StepsComeBackInTheirOrderAndANewStepDropsTheUndoneOnes)
{
    struct Case
    {
        const char* script;
        const char* applied;
        size_t undo;
        size_t redo;
        const char* undoLabel;
        const char* redoLabel;
        bool atSaved;
    };
    const Case cases[] = {
        {"", "", 0, 0, "", "", true},
        {"u d", "", 0, 0, "", "", true},
        {"rrr", "", 3, 0, "step 3", "", false},
        {"rrruu", "-3-2", 1, 2, "step 1", "step 2", false},
        {"rrruuuu", "-3-2-1", 0, 3, "", "step 1", true},
        {"rrruudd", "-3-2+2+3", 3, 0, "step 3", "", false},
        // A new step after undoing: step 2 and 3 can no longer be redone.
        {"rrruurd", "-3-2", 2, 0, "step 4", "", false},
        {"rrruurud", "-3-2-4+4", 2, 0, "step 4", "", false},
        // The saved place: back at it is unchanged, away from it in either direction changed.
        {"rrsr", "", 3, 0, "step 3", "", false},
        {"rrsru", "-3", 2, 1, "step 2", "step 3", true},
        {"rrsruu", "-3-2", 1, 2, "step 1", "step 2", false},
        {"rrsruud", "-3-2+2", 2, 1, "step 2", "step 3", true},
        // Saved with steps undone that a new step then drops: the saved place is gone for good.
        {"rrrsuur", "-3-2", 2, 0, "step 4", "", false},
        {"rrrsuuruuudd", "-3-2-4-1+1+4", 2, 0, "step 4", "", false},
        // Saved at a place the new step does not drop.
        {"rrusr", "-2", 2, 0, "step 3", "", false},
        {"rrusru", "-2-3", 1, 1, "step 1", "step 3", true},
        {"rrfu", "-2", 1, 1, "step 1", "step 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script run;
        run.Play(c.script);
        EXPECT_EQ(c.applied, run.applied);
        EXPECT_EQ(c.undo, run.history.UndoCount());
        EXPECT_EQ(c.redo, run.history.RedoCount());
        EXPECT_EQ(c.undo > 0, run.history.CanUndo());
        EXPECT_EQ(c.redo > 0, run.history.CanRedo());
        EXPECT_EQ(c.undoLabel, run.history.UndoLabel());
        EXPECT_EQ(c.redoLabel, run.history.RedoLabel());
        EXPECT_EQ(c.atSaved, run.history.AtSaved());
    }
}

TEST(UndoHistoryTest, ClearLeavesNoStepsAndTheSavedPlaceHere)
{
    Script run;
    run.Play("rrsru");
    run.history.Clear();
    EXPECT_FALSE(run.history.CanUndo());
    EXPECT_FALSE(run.history.CanRedo());
    EXPECT_TRUE(run.history.AtSaved());
    EXPECT_EQ(nullptr, run.history.Undo());
    EXPECT_EQ(nullptr, run.history.Redo());
    run.Play("r");
    EXPECT_FALSE(run.history.AtSaved());
}

TEST(UndoHistoryTest, AStepMayOwnWhatItHoldsAndIsReleasedWhenDropped)
{
    // A step that holds an object while it is out of its document, as a deleted row is.
    auto alive = std::make_shared<int>(0);
    UndoHistory<std::unique_ptr<std::shared_ptr<int>>> history;
    history.Record("a", std::make_unique<std::shared_ptr<int>>(alive));
    history.Record("b", std::make_unique<std::shared_ptr<int>>(alive));
    EXPECT_EQ(3, alive.use_count());
    history.Undo();
    // The window may take what the step holds as it applies it.
    std::unique_ptr<std::shared_ptr<int>>* step = history.Undo();
    ASSERT_NE(nullptr, step);
    step->reset();
    EXPECT_EQ(2, alive.use_count());
    history.Record("c", nullptr);
    EXPECT_EQ(1, alive.use_count()) << "the dropped steps let go of what they held";
    EXPECT_EQ("c", history.UndoLabel());
}

} // namespace
