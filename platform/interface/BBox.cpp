// Boxes: the border styles and the label in the top edge.
#include "platform/interface/BBox.h"

#include <cmath>

#include "platform/interface/ControlLook.h"

using namespace control_look;

namespace {

// Where the label starts along the top edge, and the gap left in the edge around it.
const float kLabelIndent = 10;
const float kLabelGap = 3;

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags), fBorder(border)
{
    SetViewColor(kPanel);
    SetLowColor(kPanel);
    SetHighColor(kText);
    SetFont(be_bold_font);
}

BBox::~BBox() {}

void BBox::AttachedToWindow()
{
    BView* parent = Parent();
    const rgb_color panel = parent != nullptr ? parent->ViewColor() : kPanel;
    if (panel != B_TRANSPARENT_COLOR) {
        SetViewColor(panel);
        SetLowColor(panel);
    }
    BView::AttachedToWindow();
}

void BBox::Draw(BRect)
{
    const rgb_color text = HighColor();
    BRect edge = Bounds();
    font_height height;
    GetFontHeight(&height);
    float baseline = 0;
    float labelWidth = 0;
    if (!fLabel.empty()) {
        // The top edge runs through the middle of the label's capital letters.
        baseline = std::ceil(height.ascent);
        edge.top = std::floor(baseline - height.ascent * 0.35f);
        labelWidth = StringWidth(fLabel.c_str());
    }

    if (fBorder == B_FANCY_BORDER) {
        // Engraved: a shadow line with a light line below and right of it.
        const BRect dark(edge.left, edge.top, edge.right - 1, edge.bottom - 1);
        const BRect light(edge.left + 1, edge.top + 1, edge.right, edge.bottom);
        SetHighColor(kLight);
        StrokeRect(light);
        SetHighColor(kShadow);
        StrokeRect(dark);
    } else if (fBorder == B_PLAIN_BORDER) {
        SetHighColor(kShadow);
        StrokeRect(edge);
    }

    if (!fLabel.empty()) {
        const float left = edge.left + kLabelIndent;
        SetHighColor(ViewColor());
        FillRect(BRect(left - kLabelGap, edge.top, std::ceil(left + labelWidth) + kLabelGap - 1,
                       edge.top + 1));
        SetHighColor(text);
        DrawString(fLabel.c_str(), BPoint(left, baseline));
    }
    SetHighColor(text);
}

void BBox::FrameResized(float, float)
{
    Invalidate();
}

void BBox::SetLabel(const char* label)
{
    const std::string next = label != nullptr ? label : "";
    if (next == fLabel)
        return;
    fLabel = next;
    Invalidate();
}

void BBox::SetBorder(border_style border)
{
    if (border == fBorder)
        return;
    fBorder = border;
    Invalidate();
}
