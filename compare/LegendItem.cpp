// The legend row's swatch and name.
#include "compare/LegendItem.h"

#include <cmath>

#include "colors/ColorConstants.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"

// Draws a legend row from a cursor held by reference, so a changed flag shows at the next drawing
// and the cursor must outlive the row.
LegendItem::LegendItem(const ComparedCursor& cursor) : fCursor(cursor)
{
    SetHeight(kHeight);
}

LegendItem::~LegendItem() {}

void LegendItem::Update(BView*, const BFont*)
{
    // Every row has the swatch's height, whatever the font.
    SetHeight(kHeight);
}

void LegendItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    const rgb_color high = owner->HighColor();
    if (complete) {
        owner->SetHighColor(owner->ViewColor());
        owner->FillRect(frame);
    }
    const BRect swatch(frame.left + 4, frame.top + 3, frame.left + 15, frame.top + 14);
    owner->SetHighColor(fCursor.color);
    if (fCursor.shown)
        owner->FillRect(swatch);
    else
        owner->StrokeRect(swatch);
    font_height height;
    owner->GetFontHeight(&height);
    owner->SetHighColor(fCursor.shown ? black_color : grey160_color);
    // Centres the text in the row's 18 pixels: ascent 11 and descent 3 put the baseline (18 + 11 -
    // 3) / 2 = 13 below the top. Rounding down keeps it on a whole pixel.
    const float baseline =
        std::floor(frame.top + (kHeight + 1 + height.ascent - height.descent) / 2);
    owner->DrawString(fCursor.name.c_str(), BPoint(frame.left + 22, baseline));
    owner->SetHighColor(high);
}
