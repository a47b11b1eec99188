// List views: the row table, drawing the visible rows, selection, the mouse and the keys.
#include "platform/interface/BListView.h"

#include <algorithm>
#include <cmath>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BListItem.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/support/BList.h"

namespace {

// How far the pointer moves from a press on an item before the press becomes a drag: farther
// than a double click may stray (4 pixels), so that a hand's tremble while clicking the
// selected row twice never starts a drag.
const float kDragDistance = 5;
// The small step of a list without rows.
const float kDefaultRowHeight = 16;
// How many rows added one at a time the list remembers to look at again; past that, it looks
// at every row from the first of them on.
const size_t kUnsizedRows = 64;

// Moves the remembered rows at or after index by count.
void MoveRows(std::vector<size_t>& rows, size_t index, long count)
{
    for (size_t& row : rows) {
        if (row >= index)
            row = size_t(long(row) + count);
    }
}

} // namespace

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fType(type), fSelected(-1),
      fSelectionMessage(nullptr), fRecheckFrom(0), fReportedHeight(-1), fReportedVisible(-1),
      fPressing(false), fPressPoint(0, 0), fPressIndex(-1), fPressWasSelected(false),
      fLastClickIndex(-1), fChangeCount(0)
{
    SetViewColor(control_look::kField);
    SetLowColor(control_look::kField);
}

// Deletes only the selection message; the items stay with whoever added them.
BListView::~BListView()
{
    delete fSelectionMessage;
}

bool BListView::AddItem(BListItem* item)
{
    return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 index)
{
    if (item == nullptr || index < 0 || index > CountItems())
        return false;
    if (item->IsSelected())
        item->Deselect();
    BFont font;
    GetFont(&font);
    item->Update(this, &font);
    fItems.insert(fItems.begin() + index, item);
    fRows.Insert(size_t(index), 1, item->Height());
    if (fSelected >= index)
        fSelected++;
    // A height set on the item after adding it shows when the list next draws: the row is
    // looked at again then, and the rows after it only when too many wait.
    MoveRows(fUnsized, size_t(index), 1);
    if (fUnsized.size() < kUnsizedRows)
        fUnsized.push_back(size_t(index));
    else
        fRecheckFrom = std::min(fRecheckFrom, size_t(index));
    ItemsChanged();
    return true;
}

bool BListView::AddList(const BList* list)
{
    return AddList(list, CountItems());
}

bool BListView::AddList(const BList* list, int32 index)
{
    if (!CanAdd(list, index))
        return false;
    const int32 count = list->CountItems();
    if (count == 0)
        return true;
    BFont font;
    GetFont(&font);
    InsertItems(list, index);
    std::vector<float> heights(static_cast<size_t>(count));
    BListItem* const* items = fItems.data() + index;
    for (int32 i = 0; i < count; i++) {
        // Items that join at once are mostly far apart from what the processor holds: each
        // is fetched a few items ahead of its update.
        if (i + 32 < count)
            __builtin_prefetch(items[i + 32], 1);
        BListItem* item = items[i];
        if (item->IsSelected())
            item->Deselect();
        item->Update(this, &font);
        heights[size_t(i)] = item->Height();
    }
    fRows.Insert(size_t(index), heights.data(), size_t(count));
    RowsAdded(index, count);
    return true;
}

bool BListView::AddSizedList(const BList* list, int32 index, float height)
{
    if (!CanAdd(list, index))
        return false;
    const int32 count = list->CountItems();
    if (count == 0)
        return true;
    InsertItems(list, index);
    fRows.Insert(size_t(index), size_t(count), height);
    RowsAdded(index, count);
    return true;
}

// Looks at the whole list before anything is inserted, so a null entry rejects it with the rows
// untouched.
bool BListView::CanAdd(const BList* list, int32 index) const
{
    if (list == nullptr || index < 0 || index > CountItems())
        return false;
    void* const* given = list->Items();
    for (int32 i = 0; i < list->CountItems(); i++) {
        if (given[i] == nullptr)
            return false;
    }
    return true;
}

void BListView::InsertItems(const BList* list, int32 index)
{
    // Read straight from the list's array: a document of 100,000 cursors joins at once.
    BListItem* const* given = reinterpret_cast<BListItem* const*>(list->Items());
    const size_t count = size_t(list->CountItems());
    fItems.insert(fItems.begin() + index, given, given + count);
}

void BListView::RowsAdded(int32 index, int32 count)
{
    if (fSelected >= index)
        fSelected += count;
    // The new rows' heights were taken just now: unlike single items, which are looked at
    // again when the list next draws, they are not read a second time (100,000 cursors would
    // be a pass over all of them). The rows after them move down with their marks.
    if (fRecheckFrom >= size_t(index))
        fRecheckFrom += size_t(count);
    MoveRows(fUnsized, size_t(index), long(count));
    ItemsChanged();
}

BListItem* BListView::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    BListItem* item = fItems[size_t(index)];
    // The rows after it keep their heights: nothing of them is read again, and their tops move
    // up with their block's.
    fItems.erase(fItems.begin() + index);
    fRows.Erase(size_t(index));
    if (fRecheckFrom > size_t(index))
        fRecheckFrom--;
    fUnsized.erase(std::remove(fUnsized.begin(), fUnsized.end(), size_t(index)), fUnsized.end());
    MoveRows(fUnsized, size_t(index) + 1, -1);
    const bool wasSelected = index == fSelected;
    if (wasSelected)
        fSelected = -1;
    else if (fSelected > index)
        fSelected--;
    item->Deselect();
    ItemsChanged();
    if (wasSelected)
        SelectionDidChange();
    return item;
}

bool BListView::RemoveItem(BListItem* item)
{
    // An item that isn't in the list gives index -1, which RemoveItem turns down.
    return RemoveItem(IndexOf(item)) != nullptr;
}

void BListView::MakeEmpty()
{
    const bool hadSelection = fSelected >= 0;
    for (BListItem* item : fItems)
        item->Deselect();
    fItems.clear();
    fRows.Clear();
    fRecheckFrom = 0;
    fUnsized.clear();
    fSelected = -1;
    ItemsChanged();
    if (hadSelection)
        SelectionDidChange();
}

void BListView::ItemsChanged()
{
    fPressing = false;
    fLastClickIndex = -1;
    fChangeCount++;
    Invalidate();
}

BListItem* BListView::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[size_t(index)];
}

int32 BListView::IndexOf(const BListItem* item) const
{
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

void BListView::Recheck()
{
    const size_t count = fItems.size();
    for (size_t row : fUnsized) {
        if (row < fRecheckFrom)
            fRows.SetHeight(row, fItems[row]->Height());
    }
    fUnsized.clear();
    if (fRecheckFrom < count) {
        BListItem* const* items = fItems.data();
        fRows.Refresh(fRecheckFrom, [items, count](size_t i) {
            if (i + 8 < count)
                __builtin_prefetch(items[i + 8]);
            return items[i]->Height();
        });
    }
    fRecheckFrom = count;
}

double BListView::DataHeight() const
{
    return fRows.Total();
}

int32 BListView::RowAt(double y) const
{
    if (fItems.empty() || y < 0 || y >= fRows.Total())
        return -1;
    return int32(fRows.RowAt(y));
}

int32 BListView::IndexOf(BPoint point) const
{
    return RowAt(point.y);
}

BRect BListView::ItemFrame(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return BRect();
    const BRect bounds = Bounds();
    return BRect(bounds.left, float(fRows.Top(size_t(index))), bounds.right,
                 float(fRows.Top(size_t(index) + 1) - 1));
}

double BListView::ExactY(BPoint where) const
{
    BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
    BPoint inWindow;
    if (message == nullptr ||
        (message->what != B_MOUSE_DOWN && message->what != B_MOUSE_UP &&
         message->what != B_MOUSE_MOVED) ||
        message->FindPoint("where", &inWindow) != B_OK)
        return where.y;
    double x = 0;
    double y = 0;
    ConvertFromWindowExactly(inWindow, &x, &y);
    // The message may not be the one the point came from: then the point stands.
    return std::fabs(y - double(where.y)) <= 2 ? y : double(where.y);
}

void BListView::InvalidateSpan(double top, double bottom)
{
    // Relative to the scroll origin, the span's floats are small and exact.
    const double shift = std::floor(ScrollOriginY());
    const BRect bounds = Bounds();
    SetDrawingOffset(0, shift);
    Invalidate(BRect(bounds.left, float(top - shift), bounds.right, float(bottom - shift)));
    SetDrawingOffset(0, 0);
}

void BListView::ScrollToY(double y)
{
    ScrollToExactly(ScrollOriginX(), y);
}

void BListView::UpdateScrollBar()
{
    Recheck();
    const double height = DataHeight();
    // The frame's height, not the bounds': far down a long list the bounds' floats are rounded.
    const float visible = Frame().Height() + 1;
    if (height == fReportedHeight && visible == fReportedVisible)
        return;
    fReportedHeight = height;
    fReportedVisible = visible;
    const double range = std::max(0.0, height - visible);
    if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
        const float row = fItems.empty() ? kDefaultRowHeight : fRows.Height(0) + 1;
        bar->SetSteps(row, std::max(row, visible));
        bar->SetProportion(height > 0 ? float(std::min(1.0, visible / height)) : 1.0f);
        bar->SetRangeExactly(0, range);
    } else if (ScrollOriginY() > range) {
        ScrollToY(range);
    }
    if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
        bar->SetProportion(1);
        bar->SetRange(0, 0);
    }
}

// At most one row is selected, so only index 0 can give a row; -1 ends a caller's loop.
int32 BListView::CurrentSelection(int32 index) const
{
    return index == 0 ? fSelected : -1;
}

bool BListView::IsItemSelected(int32 index) const
{
    return index >= 0 && index == fSelected;
}

// The second argument is ignored: a new selection replaces the old one. An index out of range
// clears the selection, and choosing the selected row again sends nothing.
void BListView::Select(int32 index, bool)
{
    if (index < 0 || index >= CountItems()) {
        DeselectAll();
        return;
    }
    if (index == fSelected)
        return;
    if (fSelected >= 0) {
        fItems[size_t(fSelected)]->Deselect();
        InvalidateItem(fSelected);
    }
    fSelected = index;
    fItems[size_t(index)]->Select();
    InvalidateItem(index);
    SelectionDidChange();
}

void BListView::Deselect(int32 index)
{
    if (index >= 0 && index == fSelected)
        DeselectAll();
}

void BListView::DeselectAll()
{
    if (fSelected < 0)
        return;
    const int32 old = fSelected;
    fItems[size_t(old)]->Deselect();
    fSelected = -1;
    InvalidateItem(old);
    SelectionDidChange();
}

// The hook runs before the message goes out, and both see the new selection because callers update
// fSelected first.
void BListView::SelectionDidChange()
{
    SelectionChanged();
    if (fSelectionMessage != nullptr)
        Invoke(fSelectionMessage);
}

void BListView::SelectionChanged() {}

bool BListView::InitiateDrag(BPoint, int32, bool)
{
    return false;
}

void BListView::InvalidateItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return;
    const size_t at = size_t(index);
    const double top = fRows.Top(at);
    if (fRows.SetHeight(at, fItems[at]->Height())) {
        InvalidateSpan(top, ScrollOriginY() + Frame().Height());
        return;
    }
    InvalidateSpan(top, fRows.Top(at + 1) - 1);
}

void BListView::ScrollToItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return;
    UpdateScrollBar();
    const double top = fRows.Top(size_t(index));
    const double bottom = fRows.Top(size_t(index) + 1) - 1;
    const double origin = ScrollOriginY();
    const float height = Frame().Height();
    if (top < origin)
        ScrollToY(top);
    else if (bottom > origin + height)
        ScrollToY(std::max(0.0, bottom - height));
}

void BListView::ScrollToSelection()
{
    ScrollToItem(fSelected);
}

void BListView::SetSelectionMessage(BMessage* message)
{
    // Setting the same message again must not delete it, since it is kept below.
    if (message != fSelectionMessage)
        delete fSelectionMessage;
    fSelectionMessage = message;
}

uint32 BListView::SelectionCommand() const
{
    return fSelectionMessage != nullptr ? fSelectionMessage->what : 0;
}

status_t BListView::Invoke(BMessage* message)
{
    BMessage copy;
    if (!StampedCopy(message, this, copy))
        return B_BAD_VALUE;
    // Carries -1 when no row is selected; it is added to the copy so the stored message stays as
    // it was.
    copy.AddInt32("index", fSelected);
    return BInvoker::Invoke(&copy);
}

void BListView::AttachedToWindow()
{
    if (!HasTarget())
        SetTarget(Window());
    // Forgets the sizes reported earlier so the bars are set up again on attaching, even if
    // nothing in the list changed.
    fReportedHeight = -1;
    UpdateScrollBar();
    BView::AttachedToWindow();
}

void BListView::FrameResized(float width, float height)
{
    UpdateScrollBar();
    BView::FrameResized(width, height);
}

void BListView::WindowActivated(bool active)
{
    // The selection changes colour with the window's activation.
    InvalidateItem(fSelected);
    BView::WindowActivated(active);
}

void BListView::Draw(BRect update)
{
    UpdateScrollBar();
    if (fItems.empty())
        return;
    // The update comes as floats, which may be a pixel off far down a long list: the rows a
    // little beyond it are drawn too, and the window's clip keeps the drawing to the update.
    const double top = std::max(0.0, double(update.top) - 2);
    const double bottom = double(update.bottom) + 2;
    const int32 first = RowAt(top);
    if (first < 0)
        return;
    // Items draw in frames given from the scroll origin, small numbers that floats hold
    // exactly however long the list.
    const double shift = std::floor(ScrollOriginY());
    const BRect bounds = Bounds();
    SetDrawingOffset(0, shift);
    const size_t count = fItems.size();
    double rowTop = fRows.Top(size_t(first));
    for (size_t i = size_t(first); i < count && rowTop <= bottom; i++) {
        const double next = fRows.Top(i + 1);
        fItems[i]->DrawItem(
            this, BRect(bounds.left, float(rowTop - shift), bounds.right, float(next - 1 - shift)),
            false);
        rowTop = next;
    }
    SetDrawingOffset(0, 0);
}

void BListView::MouseDown(BPoint where)
{
    if ((Flags() & B_NAVIGABLE) != 0 && !IsFocus())
        MakeFocus(true);
    const int32 index = RowAt(ExactY(where));
    fPressing = false;
    // A click below the last row takes the selection away, as in any list.
    if (index < 0) {
        DeselectAll();
        return;
    }
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    const bool wasSelected = IsItemSelected(index);
    Select(index);
    if (clicks >= 2 && index == fLastClickIndex) {
        fLastClickIndex = -1;
        Invoke();
        return;
    }
    fLastClickIndex = index;
    fPressing = true;
    fPressPoint = where;
    fPressIndex = index;
    fPressWasSelected = wasSelected;
    SetMouseEventMask(B_POINTER_EVENTS);
}

void BListView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fPressing)
        return;
    // Movement of 3 pixels along either axis starts the drag; less than that on both is taken as a
    // shaky click.
    if (std::fabs(where.x - fPressPoint.x) < kDragDistance &&
        std::fabs(where.y - fPressPoint.y) < kDragDistance)
        return;
    // One press asks once; the drag, if taken, runs inside the call.
    fPressing = false;
    // Passes the point and row of the press, not where the pointer is now.
    InitiateDrag(fPressPoint, fPressIndex, fPressWasSelected);
}

void BListView::MouseUp(BPoint)
{
    fPressing = false;
}

void BListView::PageStep(int32 direction)
{
    if (fItems.empty())
        return;
    const float page = Frame().Height();
    const int32 from = fSelected >= 0 ? fSelected : 0;
    const double top = fRows.Top(size_t(from));
    const double y = direction > 0 ? top + page : top - page;
    int32 to = RowAt(std::max(0.0, y));
    if (to < 0)
        to = direction > 0 ? CountItems() - 1 : 0;
    // A page shorter than a row still moves by one.
    if (to == from)
        to = std::max(0, std::min(CountItems() - 1, from + direction));
    Select(to);
    ScrollToSelection();
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes != 1 || fItems.empty()) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    const int32 last = CountItems() - 1;
    switch (bytes[0]) {
    case B_UP_ARROW:
        // With nothing selected, up starts from the last row and down from the first. At either
        // end the row stays the same, but it is still scrolled back into view.
        Select(fSelected < 0 ? last : std::max(0, fSelected - 1));
        ScrollToSelection();
        break;
    case B_DOWN_ARROW:
        Select(fSelected < 0 ? 0 : std::min(last, fSelected + 1));
        ScrollToSelection();
        break;
    case B_HOME:
        Select(0);
        ScrollToSelection();
        break;
    case B_END:
        Select(last);
        ScrollToSelection();
        break;
    case B_PAGE_UP:
        PageStep(-1);
        break;
    case B_PAGE_DOWN:
        PageStep(1);
        break;
    case B_ENTER:
        // Without a selection Enter does nothing, and it isn't passed on to BView either.
        if (fSelected >= 0)
            Invoke();
        break;
    default:
        BView::KeyDown(bytes, numBytes);
        break;
    }
}
