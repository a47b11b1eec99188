// The legend's rows and the click that shows or hides a cursor.
#include "compare/HotSpotLegend.h"

#include "compare/LegendItem.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/support/BList.h"
#include "protocol/CursorMessages.h"

// Fills the list with one row for each cursor in the given order, so a row's index is also the
// cursor's index that a click posts. The rows refer to the caller's cursors, which must outlive
// them.
HotSpotLegend::HotSpotLegend(BRect frame, const std::vector<ComparedCursor>& cursors)
    : BListView(frame, "legend", B_SINGLE_SELECTION_LIST, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                B_WILL_DRAW | B_FRAME_EVENTS)
{
    SetFontSize(12);
    BList rows(int32(cursors.size()));
    for (const ComparedCursor& cursor : cursors)
        rows.AddItem(new LegendItem(cursor));
    AddList(&rows);
}

HotSpotLegend::~HotSpotLegend()
{
    for (int32 i = CountItems() - 1; i >= 0; i--)
        delete RemoveItem(i);
}

void HotSpotLegend::MouseDown(BPoint where)
{
    const int32 index = IndexOf(where);
    // A click below the last row gives a negative index and posts nothing.
    if (index < 0 || Window() == nullptr)
        return;
    BMessage toggle(msg::kCompareToggle);
    toggle.AddInt32(msg::kFieldItem, index);
    Window()->PostMessage(&toggle);
}
