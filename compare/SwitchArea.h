// The test area of the switch test: while the pointer is over it, the compared cursors take
// turns as the real pointer, each in its turn exactly as a desktop would show it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CursorBlock.h"
#include "platform/interface/BView.h"

class AnimateCursor;

// The pointer entering the area makes the first cursor of the turn the application's pointer;
// then each Next (the window's Space) makes the next one the pointer, or, with an interval set,
// an animator moves on every interval. Leaving the area, and End (the window closing), give the
// pointer back: the hand, as every other test of a cursor does. Everything runs in the
// window's thread under its lock.
class SwitchArea : public BView
{
public:
    struct Turn
    {
        std::string name;
        CursorBlock block;
    };

    explicit SwitchArea(BRect frame);
    ~SwitchArea() override;

    void Draw(BRect update) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

    // The cursors that take turns, in order. A test under way starts again with the first of
    // them, or ends when there is none.
    void SetTurns(const std::vector<Turn>& turns);
    // Asked as each test begins: the milliseconds from one cursor to the next, or 0 to leave
    // it to Next.
    void SetIntervalSource(const std::function<int32()>& source) { fIntervalSource = source; }
    // The interval of the test under way (0 for none, or one moved on by Next).
    int32 Interval() const { return fActive ? fInterval : 0; }

    // Whether the pointer is over the area and a compared cursor is the pointer.
    bool IsActive() const { return fActive; }
    // The next cursor becomes the pointer; only while a test without an interval is under way.
    void Next();
    // Starts the test (as the pointer enters), and ends it, giving the pointer back.
    void Begin();
    void End();
    // The turn whose cursor is the pointer while a test by Next is under way, else -1.
    int32 Current() const { return fActive && fAnimator == nullptr ? fCurrent : -1; }

private:
    void ShowCurrent();

    std::vector<Turn> fTurns;
    int32 fCurrent;
    std::function<int32()> fIntervalSource;
    int32 fInterval;
    bool fActive;
    std::unique_ptr<AnimateCursor> fAnimator;
};
