// The animation dialog's step entry: three characters with one decimal, 0.05 to 2.0 seconds.
#include "animation/AnimateView.h"

#include "kit/LibEditFrame.h"
#include "kit/LibEditReal.h"
#include "model/ColorConstants.h"

AnimateView::AnimateView(BRect frame)
    : BView(frame, "AnimateView", 0, B_WILL_DRAW), fStep(nullptr)
{
    fStep = new LibEditReal(BPoint(60, 7), "step", 3, 1, B_FOLLOW_LEFT | B_FOLLOW_TOP);
    LibEditFrame* stepFrame = new LibEditFrame(fStep, "step_duration", "Cycle", 30, B_FANCY_BORDER);
    fStep->SetMinMax(kMinimumStep, kMaximumStep);
    fStep->SetValue(kFirstStep);
    AddChild(stepFrame);
    SetViewColor(lib_nearest_system_color(grey_color));
}

AnimateView::~AnimateView() {}
