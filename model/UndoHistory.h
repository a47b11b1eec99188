// The history of one window's changes, for Undo and Redo: the steps in the order they were
// made, each under the name the menu gives it, the place between the steps done and the steps
// undone, and the place where the document was last saved.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A step is whatever the window needs to take its change back and to make it again: the edit
// window keeps the whole cursor before and after (a cursor is a hundred bytes), a document
// window the few list changes of the step (a document may hold a hundred thousand cursors). A
// step may be move-only.
// The history only keeps the steps; the window applies them. Its depth is bounded only by
// memory.
template <typename Step> class UndoHistory
{
public:
    // A new step after the last one done. The steps undone before it can no longer be redone;
    // when the saved place was among them, no place of the history is the saved one any more.
    void Record(std::string label, Step step)
    {
        if (fSaved != kNowhere && fSaved > fDone)
            fSaved = kNowhere;
        fSteps.erase(fSteps.begin() + std::ptrdiff_t(fDone), fSteps.end());
        fSteps.push_back(Entry{std::move(label), std::move(step)});
        fDone = fSteps.size();
    }

    bool CanUndo() const { return fDone > 0; }
    bool CanRedo() const { return fDone < fSteps.size(); }

    // The step to take back, which is then the first to redo; null when there is none. The
    // window may change the step as it applies it (a step may hold what is out of the document
    // while it is undone).
    Step* Undo()
    {
        if (!CanUndo())
            return nullptr;
        return &fSteps[--fDone].step;
    }

    // The step to make again, which is then the last one done; null when there is none.
    Step* Redo()
    {
        if (!CanRedo())
            return nullptr;
        return &fSteps[fDone++].step;
    }

    // The names of the step that Undo and Redo would apply; empty when there is none.
    const std::string& UndoLabel() const { return CanUndo() ? fSteps[fDone - 1].label : fNone; }
    const std::string& RedoLabel() const { return CanRedo() ? fSteps[fDone].label : fNone; }

    // The last step done, for a window that extends it instead of recording another; null
    // when there is none.
    Step* LastDone() { return CanUndo() ? &fSteps[fDone - 1].step : nullptr; }

    size_t UndoCount() const { return fDone; }
    size_t RedoCount() const { return fSteps.size() - fDone; }

    // The document as it is now is the one on the disk.
    void MarkSaved() { fSaved = fDone; }
    // The document changed in a way the history does not hold: no place is the saved one.
    void ForgetSaved() { fSaved = kNowhere; }
    // Whether undoing and redoing have brought the document back to the one on the disk.
    bool AtSaved() const { return fSaved == fDone; }

    // No steps; the place now is the saved one.
    void Clear()
    {
        fSteps.clear();
        fDone = 0;
        fSaved = 0;
    }

private:
    struct Entry
    {
        std::string label;
        Step step;
    };

    static constexpr size_t kNowhere = ~size_t(0);

    std::vector<Entry> fSteps;
    size_t fDone = 0;
    size_t fSaved = 0;
    std::string fNone;
};
