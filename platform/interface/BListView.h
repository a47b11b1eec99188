// A view that shows a column of list items, one row each, and lets the user select and invoke
// them with the mouse and the keyboard.
#pragma once

#include <vector>

#include "platform/app/BInvoker.h"
#include "platform/interface/BView.h"
#include "platform/interface/RowTable.h"

class BList;
class BListItem;
class BMessage;

enum list_view_type
{
    B_SINGLE_SELECTION_LIST,
    B_MULTIPLE_SELECTION_LIST,
};

// Rows lie one under the other from y = 0, each one unit taller than its item's Height(): the
// row of an item of height h covers h + 1 pixels, so with equal heights row i starts at
// (h + 1) * i. The list keeps a table of row tops (RowTable), so drawing, scrolling and finding
// the row under a point touch only the rows concerned, however long the list, and removing a
// row costs little more than moving the item pointers after it. Rows lie exactly where they
// belong at any length: the list scrolls, draws and finds the row under the pointer with its
// exact scroll origin, and hands its items frames near 0 to draw in (the floats of ItemFrame
// and IndexOf(BPoint) are exact up to 2^24 units, some 990,000 rows).
//
// The list does not own its items: whoever removes an item deletes it. An item is sized for the
// list's font when it is added (BListItem::Update); a height set on it afterwards (before the
// list draws again) is taken into account when the list next draws or scrolls to an item, or
// at once through InvalidateItem. Later height changes need InvalidateItem.
//
// In a scroll view, the vertical bar's range is the list's height less the visible height,
// its proportion what is visible of it, its small step one row and its big step a page.
//
// Selection is single. The selection message is sent (with "index", "when", "source") whenever
// the selection changes, by the user or not; the invocation message on a double click or Enter.
// Both go to the invoker's target, the window by default.
class BListView : public BView, public BInvoker
{
public:
    BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    ~BListView() override;

    // False (and nothing added) for a null item or an index outside 0 to CountItems().
    bool AddItem(BListItem* item);
    bool AddItem(BListItem* item, int32 index);
    // Adds the list's items in their order at the end or from index on, as many AddItem calls
    // would, but with one update of the rows after them and one invalidation. Each row takes
    // the size its item's Update gives; unlike after AddItem, a height changed later shows
    // after InvalidateItem only. False (and nothing added) for a null list, an index outside 0
    // to CountItems() or a null item.
    bool AddList(const BList* list);
    bool AddList(const BList* list, int32 index);
    // The same for items that their maker has already sized for this list (each item's Update
    // called with this view and its font, as AddList calls it) and that are not selected, all
    // of the given height: the items are not touched, so a document of 100,000 cursors made
    // and sized on several threads joins without another pass over them.
    bool AddSizedList(const BList* list, int32 index, float height);
    // The removed item (deselected), or null when there is none at index.
    BListItem* RemoveItem(int32 index);
    bool RemoveItem(BListItem* item);
    // Takes every item out of the list (they are not deleted).
    void MakeEmpty();

    BListItem* ItemAt(int32 index) const;
    // The items in their order, CountItems() of them; valid until the list changes.
    BListItem* const* Items() const { return fItems.data(); }
    int32 IndexOf(const BListItem* item) const;
    // The row under the point (view coordinates), or -1 above the first and below the last.
    int32 IndexOf(BPoint point) const;
    int32 CountItems() const { return int32(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }
    // Grows by one whenever items are added or removed (a whole AddList or MakeEmpty counts
    // once), so that whoever keeps something of its own about the items can tell that they
    // changed under it.
    uint64 ChangeCount() const { return fChangeCount; }

    list_view_type ListType() const { return fType; }
    // The index of the selected item (index 0 of the selection), or -1.
    int32 CurrentSelection(int32 index = 0) const;
    bool IsItemSelected(int32 index) const;
    // Selects the item at index (another index outside the list deselects all).
    void Select(int32 index, bool extend = false);
    void Deselect(int32 index);
    void DeselectAll();

    // Draws the row again; a changed item height is taken into account.
    void InvalidateItem(int32 index);
    // The row of the item (view coordinates), invalid when there is none.
    BRect ItemFrame(int32 index) const;
    // Scrolls just enough to show the whole row.
    void ScrollToItem(int32 index);
    void ScrollToSelection();
    using BView::ScrollTo;

    // The messages are the list's own; null for none.
    void SetSelectionMessage(BMessage* message);
    BMessage* SelectionMessage() const { return fSelectionMessage; }
    uint32 SelectionCommand() const;
    void SetInvocationMessage(BMessage* message) { SetMessage(message); }
    BMessage* InvocationMessage() const { return Message(); }
    uint32 InvocationCommand() const { return Command(); }
    // Sends the message (the invocation message when null) with "when", "source" and "index".
    status_t Invoke(BMessage* message = nullptr) override;

    // Called after the selection has changed.
    virtual void SelectionChanged();
    // Called when the user presses on an item and drags away from the press: where is the
    // press point, index the pressed item, wasSelected whether it was selected before the
    // press. True takes over the press; the default declines (false).
    virtual bool InitiateDrag(BPoint where, int32 index, bool wasSelected);

    void Draw(BRect update) override;
    void AttachedToWindow() override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;
    void WindowActivated(bool active) override;

private:
    // Whether the list's items may join at index: a list, an index from 0 to CountItems() and
    // no null item.
    bool CanAdd(const BList* list, int32 index) const;
    // Puts the list's items in at index (their rows follow).
    void InsertItems(const BList* list, int32 index);
    // Moves the selection and the marks of the rows after count rows that joined at index.
    void RowsAdded(int32 index, int32 count);
    // Takes in the heights of the items added one at a time since the last look.
    void Recheck();
    // Tells the scroll bar about the list's height when it or the visible height changed.
    void UpdateScrollBar();
    // The list's height: the bottom of the last row plus one.
    double DataHeight() const;
    // The row that holds y (exact view coordinates), or -1.
    int32 RowAt(double y) const;
    // Exactly where a mouse event that the view was told of at where happened (its window
    // point, read again from the message): the float is a pixel off far down a long list.
    double ExactY(BPoint where) const;
    // Invalidates the rows' span from top to bottom (exact view coordinates).
    void InvalidateSpan(double top, double bottom);
    // Scrolls to the exact origin, keeping the horizontal one.
    void ScrollToY(double y);
    void ItemsChanged();
    void SelectionDidChange();
    void PageStep(int32 direction);

    list_view_type fType;
    std::vector<BListItem*> fItems;
    int32 fSelected;
    BMessage* fSelectionMessage;

    // The rows' heights as laid out, and their tops. The items of the rows in fUnsized (added
    // one at a time) and from fRecheckFrom on have their heights compared again when the list
    // next draws.
    RowTable fRows;
    std::vector<size_t> fUnsized;
    size_t fRecheckFrom;
    double fReportedHeight;
    float fReportedVisible;

    // The press that may become a drag.
    bool fPressing;
    BPoint fPressPoint;
    int32 fPressIndex;
    bool fPressWasSelected;
    int32 fLastClickIndex;
    uint64 fChangeCount;
};
