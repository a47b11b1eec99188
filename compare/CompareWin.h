// The hot-spot comparison of a document's cursors: the cursors drawn over each other at their
// hot spots with a legend, the warnings about what will look wrong, and the switch test.
#pragma once

#include <string>
#include <vector>

#include "compare/ComparedCursor.h"
#include "kit/LibWindow.h"

class BCheckBox;
class BListView;
class HotSpotLegend;
class HotSpotOverlay;
class LibEditReal;
class SwitchArea;

// The window holds its own copy of the cursors as they were when it was opened, so it needs
// nothing of its document; it floats above the document window and is closed with it (the
// document sends it B_QUIT_REQUESTED). Closing it in any way gives the pointer back.
class CompareWin : public LibWindow
{
public:
    struct Cursor
    {
        std::string name;
        CursorBlock block;
    };

    // The switch test's interval: the shortest, the longest and the one a new window offers,
    // in milliseconds.
    static constexpr double kMinimumInterval = 50;
    static constexpr double kMaximumInterval = 5000;
    static constexpr double kFirstInterval = 500;

    CompareWin(BWindow* documentWindow, const std::vector<Cursor>& cursors);
    ~CompareWin() override;

    // Space moves the switch test on while the pointer is over its area.
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    // Shows the cursor at index if it is hidden and hides it if it is shown.
    void Toggle(const int32& index);

    // The lines of the warnings list, as shown.
    std::vector<std::string> Warnings() const;
    const std::vector<ComparedCursor>& Cursors() const { return fCursors; }
    HotSpotOverlay* Overlay() const { return fOverlay; }
    HotSpotLegend* Legend() const { return fLegend; }
    SwitchArea* Switch() const { return fSwitch; }
    LibEditReal* IntervalEntry() const { return fInterval; }

    // The colour of the cursor at index of a comparison: eight colours apart, then again.
    static rgb_color ColorOf(const size_t& index);

private:
    // The shown cursors take their turns in the switch test, in the legend's order.
    void UpdateTurns();
    // The switch test's interval as the controls set it now: 0 (Space alone) while "Switch by
    // time" is off; the entry's value, brought into its range, while it is on.
    int32 ChosenInterval();

    std::vector<ComparedCursor> fCursors;
    HotSpotOverlay* fOverlay;
    HotSpotLegend* fLegend;
    BListView* fWarnings;
    SwitchArea* fSwitch;
    BCheckBox* fTimed;
    LibEditReal* fInterval;
};
