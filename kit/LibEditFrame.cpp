// Entry frames: placing the entry and its label, the bevel and the focus ring.
#include "kit/LibEditFrame.h"

#include "colors/ColorConstants.h"
#include "kit/LibEditEntry.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/InterfaceDefs.h"

// Wraps an existing entry in a view that adds a two-unit border and, on the left, room for a
// label. The border is two nested rectangles: the bevel on fFocusRect, and one unit inside it the
// focus ring, which DrawFocus paints for both Draw and FocusChange. The frame is computed from the
// entry's position and size, so the entry has to be placed before it is handed over.
LibEditFrame::LibEditFrame(LibEditEntry* entry, const char* name, const char* label,
                           const float& labelWidth, border_style)
    : BView(BRect(entry->Frame().left - 2 - labelWidth, entry->Frame().top - 2,
                  entry->Frame().right + 2, entry->Frame().bottom + 2),
            name, entry->ResizingMode(), B_WILL_DRAW | B_FRAME_EVENTS),
      fPrefix(nullptr), fColon(nullptr)
{
    AddChild(entry);
    // This keeps the entry where it was on the dialog: with its left at 100 and a label width of
    // 60, the frame starts at 100 - 2 - 60 = 38, and 38 + 62 is 100 again.
    entry->MoveTo(BPoint(2 + labelWidth, 2));
    entry->SetParent(this);
    fFocusRect = Bounds();
    // The label's room stays outside the bevel and the ring.
    fFocusRect.left += labelWidth;

    if (label != nullptr) {
        // With a label width of 60 the text ends at 52, the colon takes 52 to 56, and the bevel
        // starts at 60.
        fPrefix = new BStringView(BRect(0, 4, labelWidth - 8, 19), "prefix", label,
                                  B_FOLLOW_LEFT | B_FOLLOW_TOP);
        fPrefix->SetFont(be_bold_font, B_FONT_ALL);
        AddChild(fPrefix);
        fColon = new BStringView(BRect(labelWidth - 8, 4, labelWidth - 4, 19), "colon", ":",
                                 B_FOLLOW_LEFT | B_FOLLOW_TOP);
        fColon->SetFont(be_bold_font, B_FONT_ALL);
        AddChild(fColon);
        SetViewColor(lib_nearest_system_color(216, 216, 216, 255));
    }

    fShadowColor = lib_nearest_system_color(160, 160, 160, 255);
    fHighlightColor = lib_nearest_system_color(240, 240, 240, 255);
    fFocusColor = lib_nearest_system_color(72, 72, 72, 255);
}

LibEditFrame::~LibEditFrame() {}

BRect LibEditFrame::DrawFocus()
{
    const BRect ring = fFocusRect.InsetByCopy(1, 1);
    BeginLineArray(4);
    AddLine(BPoint(ring.right, ring.top), BPoint(ring.right, ring.bottom), fFocusColor);
    AddLine(BPoint(ring.left, ring.bottom), BPoint(ring.right, ring.bottom), fFocusColor);
    AddLine(BPoint(ring.left, ring.top), BPoint(ring.right, ring.top), fFocusColor);
    AddLine(BPoint(ring.left, ring.top), BPoint(ring.left, ring.bottom), fFocusColor);
    EndLineArray();
    return ring;
}

void LibEditFrame::Draw(BRect update)
{
    DrawFocus();
    const BRect edge = fFocusRect;
    BeginLineArray(4);
    // Light lines at the right and bottom with dark ones at the top and left make the entry look
    // sunken.
    AddLine(BPoint(edge.right, edge.top), BPoint(edge.right, edge.bottom), fHighlightColor);
    AddLine(BPoint(edge.left, edge.bottom), BPoint(edge.right, edge.bottom), fHighlightColor);
    AddLine(BPoint(edge.left, edge.top), BPoint(edge.right, edge.top), fShadowColor);
    AddLine(BPoint(edge.left, edge.top), BPoint(edge.left, edge.bottom), fShadowColor);
    EndLineArray();
    BView::Draw(update);
}

void LibEditFrame::FocusChange(const bool& focused)
{
    // The colour is kept in the field so that a later Draw repeats the same ring; painting it at
    // once spares redrawing the whole frame.
    fFocusColor = focused ? keyboard_navigation_color() : lib_nearest_system_color(72, 72, 72, 255);
    DrawFocus();
}

void LibEditFrame::FrameResized(float width, float)
{
    // The bounds start at 0, so the new width is also the right edge. Everything is invalidated
    // because the old right edge would otherwise stay on the screen.
    fFocusRect.right = width;
    Invalidate();
}
