// The tool buttons' note.
#include "editor/ToolTipView.h"

#include <algorithm>
#include <cmath>

#include "colors/ColorConstants.h"

namespace {

// The note's pale yellow, the colour desktops give such notes.
const rgb_color kNoteColor = {255, 255, 204, 255};
// Left between the frame and the text on each side, so ShowTip adds it twice to the width and the
// height.
const float kPadding = 4;
const float kFontSize = 11;

} // namespace

ToolTipView::ToolTipView()
    : BView(BRect(0, 0, 10, 10), "tooltip", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
    SetFontSize(kFontSize);
    SetViewColor(lib_nearest_system_color(kNoteColor));
    // Starting hidden lets the first ShowTip find IsHidden true and call Show; the tests there and
    // in HideTip keep Show and Hide paired.
    Hide();
}

ToolTipView::~ToolTipView() = default;

void ToolTipView::Draw(BRect)
{
    const BRect bounds = Bounds();
    SetHighColor(black_color);
    StrokeRect(bounds);
    font_height height;
    GetFontHeight(&height);
    SetLowColor(ViewColor());
    // The point is the text's baseline, so the ascent goes on top of the padding; an ascent of
    // 10.3 gives floor(14.3) = 14.
    DrawString(fText.c_str(), BPoint(kPadding, std::floor(kPadding + height.ascent)));
}

void ToolTipView::ShowTip(const char* text, BRect below)
{
    fText = text;
    font_height height;
    GetFontHeight(&height);
    const float width = std::ceil(StringWidth(text)) + 2 * kPadding;
    const float tall = std::ceil(height.ascent + height.descent) + 2 * kPadding;
    float left = below.left;
    float top = below.bottom + 3;
    if (Parent() != nullptr) {
        const BRect room = Parent()->Bounds();
        // The left edge wins when the note is wider than the parent, so the start of the text
        // stays visible.
        left = std::max(room.left, std::min(left, room.right - width));
        // A button near the bottom gets its note above it.
        if (top + tall > room.bottom)
            top = below.top - 3 - tall;
    }
    MoveTo(left, top);
    ResizeTo(width, tall);
    Invalidate();
    if (IsHidden())
        Show();
}

void ToolTipView::HideTip()
{
    if (!IsHidden())
        Hide();
}
