// The cursor list of a document window.
#include "document/CursorListView.h"

#include <vector>

#include "platform/interface/BListItem.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"

// Turns keys and drags into changes of the list: the delete keys only post a command to the
// window, a drag moves the item here and then tells the hook, and the destructor deletes whatever
// items remain.
CursorListView::CursorListView(BRect frame) : LibListView(frame, "list"), fDeleteCommand(0) {}

CursorListView::~CursorListView()
{
    DeleteItems();
}

void CursorListView::KeyDown(const char* bytes, int32 numBytes)
{
    const bool deleteKey = numBytes == 1 && (bytes[0] == B_DELETE || bytes[0] == B_BACKSPACE) &&
                           (modifiers() & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0;
    if (!deleteKey || fDeleteCommand == 0) {
        LibListView::KeyDown(bytes, numBytes);
        return;
    }
    if (CurrentSelection(0) >= 0 && Window() != nullptr)
        Window()->PostMessage(fDeleteCommand);
}

void CursorListView::ItemReordered(const int32& from, const int32& to)
{
    BListItem* item = RemoveItem(from);
    if (item == nullptr)
        return;
    // The index to counts in the list without the item: moving 1 to 3 in A B C D leaves A C D,
    // then gives A C D B.
    if (!AddItem(item, to)) {
        // Otherwise the item would be in no list and DeleteItems would miss it.
        AddItem(item, from);
        return;
    }
    SizeItem(item);
    Select(to);
    if (fReordered && from != to)
        fReordered(from, to);
}

void CursorListView::SizeItem(BListItem* item) const
{
    item->SetHeight(16);
    item->SetWidth(Frame().right - Frame().left);
}

void CursorListView::DeleteItems()
{
    // Taken out all at once and then deleted: one change of the list, not one a cursor.
    std::vector<BListItem*> items;
    items.reserve(size_t(CountItems()));
    for (int32 i = 0; i < CountItems(); i++)
        items.push_back(ItemAt(i));
    // Emptied first, so the list never holds a pointer to a deleted item.
    MakeEmpty();
    for (BListItem* item : items)
        delete item;
}
