// The legend of a hot-spot comparison: one row a cursor, its colour and its name; a click on a
// row shows or hides that cursor.
#pragma once

#include <vector>

#include "compare/ComparedCursor.h"
#include "platform/interface/BListView.h"

// The legend only asks: a click on a row posts msg::kCompareToggle with the row's index in
// "item" to the window, which changes the cursor and has the overlay and the row drawn again.
// Rows are never selected. The legend owns its rows.
class HotSpotLegend : public BListView
{
public:
    HotSpotLegend(BRect frame, const std::vector<ComparedCursor>& cursors);
    ~HotSpotLegend() override;

    void MouseDown(BPoint where) override;
    // Arrows and Enter would only move a selection that the legend never shows.
    void KeyDown(const char* bytes, int32 numBytes) override;
};
