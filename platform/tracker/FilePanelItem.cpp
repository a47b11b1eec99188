// File panel rows: the folder and page glyphs, and the name beside them.
#include "platform/tracker/FilePanelItem.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"

namespace {

// The glyphs are 14 x 12 pixels, drawn in the leftmost 20 pixels of the row.
const float kGlyphWidth = 14;
const float kGlyphHeight = 12;
// The glyph covers the pixels 4 to 17 of the row, and the name starts at 24, which leaves a gap of
// six.
const float kGlyphLeft = 4;
const float kTextLeft = 24;

const rgb_color kFolderBody = {236, 196, 96, 255};
const rgb_color kFolderTab = {214, 168, 64, 255};
const rgb_color kFolderEdge = {150, 108, 28, 255};

} // namespace

FilePanelItem::FilePanelItem(const std::string& name, bool folder) : fName(name), fFolder(folder) {}

FilePanelItem::~FilePanelItem() = default;

// BRect includes its right and bottom edges, hence the "- 1" in the corners: the body spans 14
// columns. The edge lines come last because the fills would cover them; the final short stroke
// slopes the tab's corner down to the body.
void FilePanelItem::DrawFolderGlyph(BView* owner, float left, float top) const
{
    // A tab on the left of the top edge, over a body that fills the rest.
    owner->SetHighColor(kFolderTab);
    owner->FillRect(BRect(left, top, left + 5, top + 2));
    owner->SetHighColor(kFolderBody);
    owner->FillRect(BRect(left, top + 2, left + kGlyphWidth - 1, top + kGlyphHeight - 1));
    owner->SetHighColor(kFolderEdge);
    owner->StrokeRect(BRect(left, top + 2, left + kGlyphWidth - 1, top + kGlyphHeight - 1));
    owner->StrokeLine(BPoint(left, top), BPoint(left + 5, top));
    owner->StrokeLine(BPoint(left, top), BPoint(left, top + 2));
    owner->StrokeLine(BPoint(left + 5, top), BPoint(left + 6, top + 1));
}

void FilePanelItem::DrawFileGlyph(BView* owner, float left, float top) const
{
    // A sheet of paper with its right top corner folded down.
    const float right = left + 10;
    // The right edge is taken from left before left moves in by one, so the sheet covers the
    // columns 1 to 10 of the glyph's space.
    const float bottom = top + kGlyphHeight - 1;
    left += 1;
    owner->SetHighColor(control_look::kField);
    owner->FillRect(BRect(left, top, right - 3, bottom));
    // The sheet is filled in two parts so that the corner above the fold keeps the row's
    // background: the last columns start three pixels lower.
    owner->FillRect(BRect(right - 3, top + 3, right, bottom));
    owner->SetHighColor(control_look::kEdge);
    owner->StrokeLine(BPoint(left, top), BPoint(right - 3, top));
    owner->StrokeLine(BPoint(right - 3, top), BPoint(right, top + 3));
    owner->StrokeLine(BPoint(right, top + 3), BPoint(right, bottom));
    owner->StrokeLine(BPoint(right, bottom), BPoint(left, bottom));
    owner->StrokeLine(BPoint(left, bottom), BPoint(left, top));
    owner->StrokeLine(BPoint(right - 3, top), BPoint(right - 3, top + 3));
    owner->StrokeLine(BPoint(right - 3, top + 3), BPoint(right, top + 3));
}

void FilePanelItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    if (owner == nullptr)
        return;
    // The view's colour is put back at the end, so drawing a row does not change what the list
    // draws next.
    const rgb_color high = owner->HighColor();
    // A view without a window is drawn as if it were active. On the band of an inactive window the
    // name keeps the normal text colour.
    const bool active = owner->Window() == nullptr || owner->Window()->IsActive();
    rgb_color text = control_look::kText;
    if (IsSelected()) {
        owner->SetHighColor(active ? control_look::kSelection : control_look::kInactiveSelection);
        owner->FillRect(frame);
        if (active)
            text = control_look::kSelectedText;
    } else if (complete) {
        owner->SetHighColor(owner->ViewColor());
        owner->FillRect(frame);
    }

    // Height() is one less than the number of pixel rows, so 1 is added back. In a row 20 pixels
    // high the glyph starts at (20 - 12) / 2 = 4; floor keeps it on whole pixels when the rest is
    // odd.
    const float glyphTop = std::floor(frame.top + (frame.Height() + 1 - kGlyphHeight) / 2);
    if (fFolder)
        DrawFolderGlyph(owner, frame.left + kGlyphLeft, glyphTop);
    else
        DrawFileGlyph(owner, frame.left + kGlyphLeft, glyphTop);

    font_height height;
    owner->GetFontHeight(&height);
    const float ascent = std::ceil(height.ascent);
    const float descent = std::ceil(height.descent);
    // The text's whole height is centred first, then the ascent leads down to the baseline: with
    // 20 rows, ascent 10 and descent 3, floor(3.5) + 10 = 13.
    const float baseline =
        std::floor(frame.top + (frame.Height() + 1 - ascent - descent) / 2) + ascent;
    owner->SetHighColor(text);
    owner->DrawString(fName.c_str(), BPoint(frame.left + kTextLeft, baseline));
    owner->SetHighColor(high);
}

void FilePanelItem::Update(BView* owner, const BFont* font)
{
    // The base class goes first, so that the height and width set below are the ones that stay.
    BListItem::Update(owner, font);
    float textHeight = 0;
    if (font != nullptr) {
        font_height height;
        font->GetHeight(&height);
        textHeight = std::ceil(height.ascent) + std::ceil(height.descent);
    }
    // The 4 leaves two pixels above and below. Without a font the row is 12 + 4 = 16 high; with an
    // ascent of 12 and a descent of 3 it is 19.
    SetHeight(std::max(textHeight, kGlyphHeight) + 4);
    if (owner != nullptr)
        SetWidth(owner->Bounds().Width());
}
