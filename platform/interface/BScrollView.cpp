// Scroll views: the layout of the target and its bars, and the border.
#include "platform/interface/BScrollView.h"

#include "platform/interface/BScrollBar.h"
#include "platform/interface/ControlLook.h"

using namespace control_look;

// Wraps a target view in a border with optional scroll bars. FrameFor sizes the whole view from
// the target's frame before the constructor body moves the target to the inner corner and adopts
// it as a child; that move must come second, because the size and place are read from the target's
// old position. Both use BorderSize, so outer frame and inner layout agree. Without a target the
// frame is empty, no bars are made and ScrollBar returns null.
BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(FrameFor(target, horizontal, vertical, border), name, resizingMode,
            flags | B_WILL_DRAW),
      fTarget(target), fHorizontal(nullptr), fVertical(nullptr), fBorder(border)
{
    SetViewColor(kPanel);
    const float inset = BorderSize(border);
    if (target == nullptr)
        return;
    const BRect frame = target->Frame();
    target->MoveTo(BPoint(inset, inset));
    AddChild(target);
    const float right = inset + frame.Width();
    const float bottom = inset + frame.Height();
    // Each bar starts one pixel past the target. With both bars, neither reaches into the corner
    // between them, which keeps the panel colour.
    if (vertical) {
        fVertical =
            new BScrollBar(BRect(right + 1, inset, right + 1 + B_V_SCROLL_BAR_WIDTH, bottom),
                           "_VSB_", target, 0, 0, B_VERTICAL);
        AddChild(fVertical);
    }
    if (horizontal) {
        fHorizontal =
            new BScrollBar(BRect(inset, bottom + 1, right, bottom + 1 + B_H_SCROLL_BAR_HEIGHT),
                           "_HSB_", target, 0, 0, B_HORIZONTAL);
        AddChild(fHorizontal);
    }
}

BScrollView::~BScrollView() = default;

float BScrollView::BorderSize(border_style border)
{
    switch (border) {
    case B_FANCY_BORDER:
        return 2;
    case B_PLAIN_BORDER:
        return 1;
    default:
        return 0;
    }
}

BRect BScrollView::FrameFor(BView* target, bool horizontal, bool vertical, border_style border)
{
    if (target == nullptr)
        return BRect(0, 0, 0, 0);
    const float inset = BorderSize(border);
    BRect frame = target->Frame();
    // A negative inset grows the frame: with a fancy border, 10..110 across becomes 8..112, and a
    // vertical bar then adds its width plus one on the right.
    frame.InsetBy(-inset, -inset);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH + 1;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT + 1;
    return frame;
}

BScrollBar* BScrollView::ScrollBar(orientation axis) const
{
    return axis == B_HORIZONTAL ? fHorizontal : fVertical;
}

void BScrollView::Draw(BRect)
{
    const BRect bounds = Bounds();
    switch (fBorder) {
    case B_FANCY_BORDER:
        // A sunken bevel, then a dark line that holds the content and the bars.
        DrawSunken(this, bounds);
        SetHighColor(kEdge);
        StrokeRect(bounds.InsetByCopy(1, 1));
        break;
    case B_PLAIN_BORDER:
        SetHighColor(kEdge);
        StrokeRect(bounds);
        break;
    default:
        break;
    }
}
