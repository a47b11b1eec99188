// The cursor list of a document window: cursors in document order, reordered by dragging.
#pragma once

#include "kit/LibListView.h"

class CursorListView : public LibListView
{
public:
    explicit CursorListView(BRect frame);
    ~CursorListView() override;

    // The dragged cursor takes the place of the one it was dropped on; those between shift by
    // one towards where it came from.
    void ItemReordered(const int32& from, const int32& to) override;

    // Gives an item that enters the list its row height and the list's width.
    void SizeItem(BListItem* item) const;
    // Deletes every item (the list does not own them).
    void DeleteItems();
};
