// The legend of a hot-spot comparison: one row a cursor, its colour and its name; a click on a
// row shows or hides that cursor.
#pragma once

#include <vector>

#include "compare/ComparedCursor.h"
#include "platform/interface/BListView.h"

// The legend only asks: a click on a row posts msg::kCompareToggle with the row's index in
// "item" to the window, which changes the cursor and has the overlay and the row drawn again.
// The legend owns its rows.
class HotSpotLegend : public BListView
{
public:
    HotSpotLegend(BRect frame, const std::vector<ComparedCursor>& cursors);
    ~HotSpotLegend() override;

    // Takes neither the focus nor a selection: the legend is not navigable, and a click only
    // asks for the toggle.
    void MouseDown(BPoint where) override;
};
