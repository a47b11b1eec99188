// The cursor list of a document window: cursors in document order, reordered by dragging,
// deleted with the Delete key.
#pragma once

#include <functional>

#include "kit/LibListView.h"

class CursorListView : public LibListView
{
public:
    explicit CursorListView(BRect frame);
    ~CursorListView() override;

    // Delete and Backspace with a cursor selected (and neither Ctrl nor Alt held) post the
    // delete command to the window, as the menu's item does, so the same question follows.
    // Without a selection they do nothing.
    void KeyDown(const char* bytes, int32 numBytes) override;
    // The what of the message that the keys post; 0 (the default) posts nothing.
    void SetDeleteCommand(const uint32& command) { fDeleteCommand = command; }

    // The dragged cursor takes the place of the one it was dropped on; those between shift by
    // one towards where it came from.
    // The hook then hears of the move, in the window's thread.
    void ItemReordered(const int32& from, const int32& to) override;
    void SetReorderHook(std::function<void(int32 from, int32 to)> hook) { fReordered = hook; }

    // Gives an item that enters the list its row height and the list's width.
    void SizeItem(BListItem* item) const;
    // Deletes every item (the list does not own them).
    void DeleteItems();

private:
    uint32 fDeleteCommand;
    std::function<void(int32, int32)> fReordered;
};
