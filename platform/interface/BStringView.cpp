// String views: one line of text, aligned in the view.
#include "platform/interface/BStringView.h"

#include <cmath>

#include "platform/interface/ControlLook.h"

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : ""),
      fAlignment(B_ALIGN_LEFT)
{
    SetViewColor(control_look::kPanel);
    SetLowColor(control_look::kPanel);
    SetHighColor(control_look::kText);
}

BStringView::~BStringView() {}

void BStringView::AttachedToWindow()
{
    BView* parent = Parent();
    const rgb_color panel = parent != nullptr ? parent->ViewColor() : control_look::kPanel;
    if (panel != B_TRANSPARENT_COLOR) {
        SetViewColor(panel);
        SetLowColor(panel);
    }
    BView::AttachedToWindow();
}

void BStringView::Draw(BRect)
{
    const BRect bounds = Bounds();
    const float width = StringWidth(fText.c_str());
    float x = bounds.left;
    if (fAlignment == B_ALIGN_RIGHT)
        x = bounds.right + 1 - width;
    else if (fAlignment == B_ALIGN_CENTER)
        x = bounds.left + (bounds.Width() + 1 - width) / 2;
    // The line hangs from the top of the view, so that a label lines up with the text of an
    // entry whose top lies two pixels above the label's.
    font_height height;
    GetFontHeight(&height);
    const float y = bounds.top + std::round(height.ascent);
    DrawString(fText.c_str(), BPoint(std::floor(x), y));
}

void BStringView::SetText(const char* text)
{
    const std::string next = text != nullptr ? text : "";
    if (next == fText)
        return;
    fText = next;
    Invalidate();
}

void BStringView::SetAlignment(alignment flag)
{
    if (flag == fAlignment)
        return;
    fAlignment = flag;
    Invalidate();
}
