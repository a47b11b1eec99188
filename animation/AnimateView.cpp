// The animation dialog's step entry: three characters with one decimal, 0.05 to 2.0 seconds.
#include "animation/AnimateView.h"

#include <algorithm>
#include <cmath>

#include "colors/ColorConstants.h"
#include "kit/LibEditFrame.h"
#include "kit/LibEditReal.h"
#include "platform/interface/BFont.h"

AnimateView::AnimateView(BRect frame) : BView(frame, "AnimateView", 0, B_WILL_DRAW), fStep(nullptr)
{
    fStep = new LibEditReal(BPoint(60, 7), "step", 3, 1, B_FOLLOW_LEFT | B_FOLLOW_TOP);
    // The label takes 30 units before the entry, or more where the bold "Cycle" needs them,
    // since a label cut short reads as nothing. The colon's 8 units follow it.
    const float labelWidth = std::max(30.0f, std::ceil(be_bold_font->StringWidth("Cycle")) + 9);
    LibEditFrame* stepFrame =
        new LibEditFrame(fStep, "step_duration", "Cycle", labelWidth, B_FANCY_BORDER);
    fStep->SetMinMax(kMinimumStep, kMaximumStep);
    fStep->SetValue(kFirstStep);
    AddChild(stepFrame);
    SetViewColor(lib_nearest_system_color(grey_color));
}

AnimateView::~AnimateView() {}
