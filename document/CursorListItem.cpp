// Cursor rows: the preview and the name of a cursor in a document's list.
#include "document/CursorListItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "colors/ColorConstants.h"
#include "document/CursorItemPool.h"
#include "document/RecordStore.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"

// Each row keeps a cached bitmap of its cursor: Image, ReadRecord and a successful Read mark it
// stale through SetBitmap, and Preview fills it again when DrawItem next asks. Rows are made
// singly by operator new or in batches by MakeFromStore; both take memory from the same source, so
// one operator delete serves them all.
CursorListItem::CursorListItem(const char* name)
    : BListItem(0, true), fPreviewCurrent(false), fCursor(name)
{
}

CursorListItem::CursorListItem(const unsigned char* record, size_t length) : CursorListItem(nullptr)
{
    ReadRecord(record, length);
}

CursorListItem::CursorListItem(RecordStore* store, unsigned char* record, uint64_t serial)
    : BListItem(0, true), fPreviewCurrent(false), fCursor(store, record, serial)
{
}

size_t CursorListItem::MakeFromStore(RecordStore* store, unsigned char* first, size_t count,
                                     uint64_t serial, void** items)
{
    // The slots come from the pool a batch at a time, under one lock for the batch.
    void* slots[1024];
    size_t made = 0;
    while (made < count) {
        // made is the offset for records, serials and items alike, so batches join without gaps:
        // 2500 records go as 1024, 1024 and 452.
        const size_t want = std::min(count - made, sizeof(slots) / sizeof(slots[0]));
#ifdef TALLIS_ITEMS_FROM_SYSTEM
        size_t got = 0;
        while (got < want &&
               (slots[got] = ::operator new(sizeof(CursorListItem), std::nothrow)) != nullptr)
            got++;
#else
        const size_t got = CursorItemPool::Shared().Allocate(sizeof(CursorListItem), slots, want);
#endif
        // The store is told of the whole batch in one call, before the first cursor that refers to
        // it exists.
        store->Acquire(got);
        for (size_t i = 0; i < got; i++) {
            unsigned char* record = first + (made + i) * kRecordSize;
            // Must come before the constructor, which takes the record as already checked.
            NamedCursor::CheckRecord(record);
            // The global placement form is named because the class's own operator new hides it.
            items[made + i] = ::new (slots[i]) CursorListItem(store, record, serial + made + i);
        }
        made += got;
        if (got < want)
            break;
    }
    return made;
}

CursorListItem::~CursorListItem() = default;

static_assert(sizeof(CursorListItem) <= CursorItemPool::kSlotSize, "an item fits into a slot");
static_assert(alignof(CursorListItem) <= alignof(void*), "a slot is aligned for an item");

void* CursorListItem::operator new(size_t size)
{
    void* item = operator new(size, std::nothrow);
    if (item == nullptr)
        throw std::bad_alloc();
    return item;
}

// Null goes back to the caller: a new expression with std::nothrow then yields null without
// running a constructor.
void* CursorListItem::operator new(size_t size, const std::nothrow_t&) noexcept
{
#ifdef TALLIS_ITEMS_FROM_SYSTEM
    return ::operator new(size, std::nothrow);
#else
    return CursorItemPool::Shared().Allocate(size);
#endif
}

void CursorListItem::operator delete(void* item) noexcept
{
#ifdef TALLIS_ITEMS_FROM_SYSTEM
    ::operator delete(item);
#else
    CursorItemPool::Shared().Release(item);
#endif
}

void CursorListItem::operator delete(void* item, const std::nothrow_t&) noexcept
{
    operator delete(item);
}

void CursorListItem::DrawItem(BView* owner, BRect frame, bool)
{
    owner->SetHighColor(IsSelected() ? grey_color : owner->ViewColor());
    owner->FillRect(BRect(18, frame.top, frame.right, frame.bottom), B_SOLID_HIGH);
    owner->SetHighColor(black_color);
    owner->DrawString(Text(), BPoint(frame.left + 21, frame.bottom - 3));
    // BRect edges are inclusive, so both rectangles are 16 by 16 pixels and the preview is drawn
    // unscaled.
    owner->DrawBitmap(Preview(), BRect(0, 0, 15, 15),
                      BRect(frame.left + 1, frame.bottom - 15, frame.left + 16, frame.bottom));
}

void CursorListItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
    if (font == nullptr)
        return;
    if (owner == nullptr) {
        // Without a list to fit, the row is sized as a line of text of its name would be.
        font_height height;
        font->GetHeight(&height);
        // Each part is rounded up by itself: ascent 9.3 and descent 2.4 give 10 + 3 + 2 = 15.
        SetHeight(std::ceil(height.ascent) + std::ceil(height.descent) + 2);
        SetWidth(font->StringWidth(Text()) + 8);
        return;
    }
    // As CursorListView::SizeItem sizes a row.
    SetHeight(kRowHeight);
    SetWidth(owner->Frame().right - owner->Frame().left);
}

void CursorListItem::Image(const BitRegion& image)
{
    fCursor.Image(image);
    SetBitmap();
}

void CursorListItem::SetBitmap()
{
    fPreviewCurrent = false;
}

BBitmap* CursorListItem::Preview() const
{
    // Made once and refilled after that, so the pointer stays the same while the row lives; the
    // row owns it.
    if (fPreview == nullptr)
        fPreview.reset(new BBitmap(BRect(0, 0, 15, 15), B_CMAP8, false, false));
    if (!fPreviewCurrent) {
        // One byte a pixel, 16 by 16; rows of 16 bytes need no padding, so BitsLength is 256 too.
        unsigned char bits[256];
        fCursor.FillBitmap(bits);
        fPreview->SetBits(bits, fPreview->BitsLength(), 0, B_CMAP8);
        fPreviewCurrent = true;
    }
    return fPreview.get();
}

void CursorListItem::ReadRecord(const unsigned char* record, size_t length)
{
    fCursor.ReadRecord(record, length);
    SetBitmap();
}

bool CursorListItem::Read(const char* name, BFile& file)
{
    if (!fCursor.Read(name, file))
        return false;
    SetBitmap();
    return true;
}
