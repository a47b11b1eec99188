// The switch test's area: beginning and ending a test as the pointer comes and goes, and the
// turns of the cursors on the pointer.
#include "compare/SwitchArea.h"

#include <algorithm>
#include <cstdio>

#include "animation/AnimateCursor.h"
#include "colors/ColorConstants.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BFont.h"

namespace {

// The animator's thread, by which tests find its sleeps.
const char kAnimatorName[] = "SwitchTest";
const rgb_color kIdle = {244, 244, 244, 255};
const rgb_color kTesting = {255, 250, 220, 255};

void SetPointer(const void* block)
{
    if (be_app != nullptr)
        be_app->SetCursor(block);
}

} // namespace

SwitchArea::SwitchArea(BRect frame)
    : BView(frame, "switch_area", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fCurrent(0),
      fInterval(0), fActive(false)
{
    SetFontSize(12);
}

SwitchArea::~SwitchArea()
{
    // The window's closing has ended any test already; this is for a window deleted otherwise,
    // and draws nothing.
    if (fActive) {
        fActive = false;
        if (fAnimator != nullptr)
            fAnimator.reset();
        else
            SetPointer(B_HAND_CURSOR);
    }
}

void SwitchArea::Draw(BRect)
{
    BRect bounds = Bounds();
    SetHighColor(fActive ? kTesting : kIdle);
    FillRect(bounds);
    SetHighColor(grey160_color);
    StrokeRect(bounds);
    SetHighColor(black_color);
    SetLowColor(fActive ? kTesting : kIdle);
    font_height metrics;
    GetFontHeight(&metrics);
    const float line = metrics.ascent + metrics.descent + metrics.leading + 2;
    char text[64] = "";
    const char* first = "Point here to test";
    const char* second = "Space: next cursor";
    if (fTurns.empty()) {
        first = "No cursor is shown";
        second = "";
    } else if (fActive && fAnimator != nullptr) {
        first = "Testing";
        snprintf(text, sizeof text, "Next every %d ms", int(fInterval));
        second = text;
    } else if (fActive) {
        first = fTurns[size_t(fCurrent)].name.c_str();
    }
    DrawString(first, BPoint(8, 8 + metrics.ascent));
    DrawString(second, BPoint(8, 8 + metrics.ascent + line));
}

void SwitchArea::MouseMoved(BPoint, uint32 transit, const BMessage*)
{
    if (transit == B_ENTERED_VIEW)
        Begin();
    else if (transit == B_EXITED_VIEW)
        End();
}

void SwitchArea::SetTurns(const std::vector<Turn>& turns)
{
    const bool active = fActive;
    End();
    fTurns = turns;
    if (active)
        Begin();
    Invalidate();
}

void SwitchArea::Begin()
{
    if (fActive || fTurns.empty())
        return;
    fActive = true;
    fCurrent = 0;
    fInterval = fIntervalSource ? std::max(int32(0), fIntervalSource()) : 0;
    if (fInterval > 0) {
        fAnimator = std::make_unique<AnimateCursor>(kAnimatorName, long(fTurns.size()));
        for (size_t i = 0; i < fTurns.size(); i++)
            fAnimator->SetCursor(long(i), fTurns[i].block);
        fAnimator->Run(float(fInterval) / 1000);
    } else {
        ShowCurrent();
    }
    Invalidate();
}

void SwitchArea::Next()
{
    if (!fActive || fAnimator != nullptr || fTurns.empty())
        return;
    fCurrent = (fCurrent + 1) % int32(fTurns.size());
    ShowCurrent();
    Invalidate();
}

void SwitchArea::End()
{
    if (!fActive)
        return;
    fActive = false;
    // The animator gives the hand back itself as it quits, after its thread has set its last
    // cursor.
    if (fAnimator != nullptr)
        fAnimator.reset();
    else
        SetPointer(B_HAND_CURSOR);
    if (Window() != nullptr)
        Invalidate();
}

void SwitchArea::ShowCurrent()
{
    SetPointer(fTurns[size_t(fCurrent)].block.Data());
}
