// List views: the row table, drawing the visible rows, selection, the mouse and the keys.
#include "platform/interface/BListView.h"

#include <algorithm>
#include <cmath>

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

} // namespace

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fType(type), fSelected(-1),
      fSelectionMessage(nullptr), fTops(1, 0.0f), fValidTops(1), fRecheckFrom(0),
      fReportedHeight(-1), fReportedVisible(-1), fPressing(false), fPressPoint(0, 0),
      fPressIndex(-1), fPressWasSelected(false), fLastClickIndex(-1), fChangeCount(0)
{
    SetViewColor(control_look::kField);
    SetLowColor(control_look::kField);
}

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
    fHeights.insert(fHeights.begin() + index, item->Height());
    // Row index keeps its top; the entry after it is worked out again.
    fTops.insert(fTops.begin() + index + 1, 0.0f);
    if (fSelected >= index)
        fSelected++;
    ItemsChanged(index);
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
    float* heights = InsertRows(list, index);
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
        heights[i] = item->Height();
    }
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
    std::fill_n(InsertRows(list, index), count, height);
    RowsAdded(index, count);
    return true;
}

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

float* BListView::InsertRows(const BList* list, int32 index)
{
    // Read straight from the list's array: a document of 100,000 cursors joins at once.
    BListItem* const* given = reinterpret_cast<BListItem* const*>(list->Items());
    const size_t count = size_t(list->CountItems());
    fItems.insert(fItems.begin() + index, given, given + count);
    fHeights.insert(fHeights.begin() + index, count, 0.0f);
    fTops.insert(fTops.begin() + index + 1, count, 0.0f);
    return fHeights.data() + index;
}

void BListView::RowsAdded(int32 index, int32 count)
{
    if (fSelected >= index)
        fSelected += count;
    // The new rows' heights were taken just now: unlike single items, which are looked at
    // again when the list next draws, they are not read a second time (100,000 cursors would
    // be a pass over all of them). The rows after them move down with their marks.
    const size_t recheckFrom =
        fRecheckFrom >= size_t(index) ? fRecheckFrom + size_t(count) : fRecheckFrom;
    ItemsChanged(index);
    fRecheckFrom = recheckFrom;
}

BListItem* BListView::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    BListItem* item = fItems[size_t(index)];
    fItems.erase(fItems.begin() + index);
    fHeights.erase(fHeights.begin() + index);
    fTops.erase(fTops.begin() + index + 1);
    const bool wasSelected = index == fSelected;
    if (wasSelected)
        fSelected = -1;
    else if (fSelected > index)
        fSelected--;
    item->Deselect();
    ItemsChanged(index);
    if (wasSelected)
        SelectionDidChange();
    return item;
}

bool BListView::RemoveItem(BListItem* item)
{
    return RemoveItem(IndexOf(item)) != nullptr;
}

void BListView::MakeEmpty()
{
    const bool hadSelection = fSelected >= 0;
    for (BListItem* item : fItems)
        item->Deselect();
    fItems.clear();
    fHeights.clear();
    fTops.assign(1, 0.0f);
    fSelected = -1;
    ItemsChanged(0);
    if (hadSelection)
        SelectionDidChange();
}

void BListView::ItemsChanged(int32 from)
{
    // Row from keeps its top (it depends only on the rows before it); the ones after move.
    fValidTops = std::min(fValidTops, size_t(from) + 1);
    fRecheckFrom = std::min(fRecheckFrom, size_t(from));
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
    for (size_t i = fRecheckFrom; i < count; i++) {
        if (i + 8 < count)
            __builtin_prefetch(fItems[i + 8]);
        const float height = fItems[i]->Height();
        if (height != fHeights[i]) {
            fHeights[i] = height;
            fValidTops = std::min(fValidTops, i + 1);
        }
    }
    fRecheckFrom = count;
}

void BListView::LayOut() const
{
    const size_t count = fItems.size();
    for (size_t i = fValidTops; i <= count; i++)
        fTops[i] = fTops[i - 1] + fHeights[i - 1] + 1;
    fValidTops = count + 1;
}

float BListView::DataHeight() const
{
    LayOut();
    return fTops.back();
}

int32 BListView::IndexOf(BPoint point) const
{
    LayOut();
    if (point.y < 0 || point.y >= fTops.back() || fItems.empty())
        return -1;
    // Rows mostly share one height: the row the first row's height puts there is tried first,
    // then the last row whose top is at or above the point is searched for.
    const size_t count = fItems.size();
    const size_t guess = std::min(count - 1, size_t(point.y / (fHeights[0] + 1)));
    if (fTops[guess] <= point.y && point.y < fTops[guess + 1])
        return int32(guess);
    auto after = std::upper_bound(fTops.begin(), fTops.end() - 1, point.y);
    return int32(after - fTops.begin()) - 1;
}

BRect BListView::ItemFrame(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return BRect();
    LayOut();
    const BRect bounds = Bounds();
    return BRect(bounds.left, fTops[size_t(index)], bounds.right, fTops[size_t(index) + 1] - 1);
}

void BListView::UpdateScrollBar()
{
    Recheck();
    const float height = DataHeight();
    const float visible = Bounds().Height() + 1;
    if (height == fReportedHeight && visible == fReportedVisible)
        return;
    fReportedHeight = height;
    fReportedVisible = visible;
    const float range = std::max(0.0f, height - visible);
    if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
        const float row = fItems.empty() ? kDefaultRowHeight : fHeights[0] + 1;
        bar->SetSteps(row, std::max(row, visible));
        bar->SetProportion(height > 0 ? std::min(1.0f, visible / height) : 1.0f);
        bar->SetRange(0, range);
    } else if (Bounds().top > range) {
        ScrollTo(BPoint(Bounds().left, range));
    }
    if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
        bar->SetProportion(1);
        bar->SetRange(0, 0);
    }
}

int32 BListView::CurrentSelection(int32 index) const
{
    return index == 0 ? fSelected : -1;
}

bool BListView::IsItemSelected(int32 index) const
{
    return index >= 0 && index == fSelected;
}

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
    if (fItems[at]->Height() != fHeights[at]) {
        fHeights[at] = fItems[at]->Height();
        fValidTops = std::min(fValidTops, at + 1);
        const BRect bounds = Bounds();
        Invalidate(BRect(bounds.left, ItemFrame(index).top, bounds.right, bounds.bottom));
        return;
    }
    Invalidate(ItemFrame(index));
}

void BListView::ScrollToItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return;
    UpdateScrollBar();
    const BRect frame = ItemFrame(index);
    const BRect bounds = Bounds();
    if (frame.top < bounds.top)
        ScrollTo(BPoint(bounds.left, frame.top));
    else if (frame.bottom > bounds.bottom)
        ScrollTo(BPoint(bounds.left, std::max(0.0f, frame.bottom - bounds.Height())));
}

void BListView::ScrollToSelection()
{
    ScrollToItem(fSelected);
}

void BListView::SetSelectionMessage(BMessage* message)
{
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
    copy.AddInt32("index", fSelected);
    return BInvoker::Invoke(&copy);
}

void BListView::AttachedToWindow()
{
    if (!HasTarget())
        SetTarget(Window());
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
    const int32 count = CountItems();
    int32 first = IndexOf(BPoint(0, std::max(0.0f, update.top)));
    if (first < 0)
        return;
    for (int32 i = first; i < count && fTops[size_t(i)] <= update.bottom; i++)
        fItems[size_t(i)]->DrawItem(this, ItemFrame(i), false);
}

void BListView::MouseDown(BPoint where)
{
    if ((Flags() & B_NAVIGABLE) != 0 && !IsFocus())
        MakeFocus(true);
    const int32 index = IndexOf(where);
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
    if (std::fabs(where.x - fPressPoint.x) < kDragDistance &&
        std::fabs(where.y - fPressPoint.y) < kDragDistance)
        return;
    // One press asks once; the drag, if taken, runs inside the call.
    fPressing = false;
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
    const BRect bounds = Bounds();
    const int32 from = fSelected >= 0 ? fSelected : 0;
    const BRect frame = ItemFrame(from);
    const float y = direction > 0 ? frame.top + bounds.Height() : frame.top - bounds.Height();
    int32 to = IndexOf(BPoint(0, std::max(0.0f, y)));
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
        if (fSelected >= 0)
            Invoke();
        break;
    default:
        BView::KeyDown(bytes, numBytes);
        break;
    }
}
