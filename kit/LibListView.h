// A single-selection list whose selected item the user drags up or down to move it.
#pragma once

#include "platform/interface/BListView.h"

class BScrollBar;

// A press on the selected item followed by a drag shows an outline of the item that follows the
// pointer and the SlideArrow pointer, and scrolls the list near its top and bottom edges. A
// release over another item reports the move to ItemReordered (from, to) and posts the reorder
// command to the window; the list never moves an item itself. Leaving the list with the button
// held cancels the drag. The drag runs inside InitiateDrag, in the window's thread, reading the
// pointer every 30 ms.
class LibListView : public BListView
{
public:
    // B_SINGLE_SELECTION_LIST, following every side of its parent, with B_WILL_DRAW,
    // B_FRAME_EVENTS and B_NAVIGABLE; reordering off, no command, no scroll bar.
    LibListView(BRect frame, const char* name);
    ~LibListView() override;

    // Turns dragging on or off, with the vertical bar that scrolls the list (null for none; not
    // owned).
    void AllowReorder(const bool& allow, BScrollBar* scrollBar);
    // The what of the message posted to the window after a move; 0 posts nothing.
    void SetReorderCommand(const uint32& command);

    bool InitiateDrag(BPoint point, int32 index, bool wasSelected) override;
    // Receives the index of the dragged item and that of the item it was dropped on. The base
    // only complains on standard error: a subclass moves the item.
    virtual void ItemReordered(const int32& from, const int32& to);

private:
    uint32 fReorderCommand;
    bool fReorderAllowed;
    BScrollBar* fScrollBar;
};
