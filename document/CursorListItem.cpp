// Cursor items: records of the document file, the preview and the generated array.
#include "document/CursorListItem.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "colors/ColorConstants.h"
#include "document/CursorItemPool.h"
#include "document/RecordStore.h"
#include "platform/interface/BView.h"
#include "platform/storage/BFile.h"

namespace {

// The decimal digits of every byte, alone and with the comma that follows all but the last
// number of an array ("255," is four bytes too), so that formatting a number is one copy.
struct DecimalTable
{
    char digits[256][4];
    uint8 length[256];
    char listed[256][4];
    uint8 listedLength[256];
    DecimalTable()
    {
        for (int value = 0; value < 256; value++) {
            char text[8] = {};
            length[value] = uint8(snprintf(text, sizeof(text), "%d", value));
            memcpy(digits[value], text, 4);
            text[length[value]] = ',';
            memcpy(listed[value], text, 4);
            listedLength[value] = uint8(length[value] + 1);
        }
    }
};

const DecimalTable kDecimal;

// Each copies four bytes whatever the length: the buffer always has room behind the number.
inline char* PutNumber(char* out, unsigned char value)
{
    memcpy(out, kDecimal.digits[value], 4);
    return out + kDecimal.length[value];
}

// The number and its comma.
inline char* PutListed(char* out, unsigned char value)
{
    memcpy(out, kDecimal.listed[value], 4);
    return out + kDecimal.listedLength[value];
}

} // namespace

struct CursorListItem::Planes
{
    BitRegion image{CursorListItem::kCellSize};
    BitRegion mask{CursorListItem::kCellSize};
};

struct CursorListItem::Extra
{
    std::unique_ptr<Planes> planes;
    std::unique_ptr<BBitmap> preview;
};

namespace {

// Serial numbers start at 1 and are never given twice in a run of the program.
std::atomic<uint64_t> sNextSerial{1};

} // namespace

CursorListItem::CursorListItem(const char* name)
    : BStringItem(name, 0, true), fHasBlock(false), fPreviewCurrent(false),
      fSerial(sNextSerial.fetch_add(1, std::memory_order_relaxed)), fStore(nullptr), fBlock(nullptr)
{
}

CursorListItem::CursorListItem(const unsigned char* record, size_t length) : CursorListItem(nullptr)
{
    ReadRecord(record, length);
}

CursorListItem::CursorListItem(RecordStore* store, unsigned char* record, uint64_t serial)
    : BStringItem(BorrowedText(), reinterpret_cast<const char*>(record), 0, true), fHasBlock(true),
      fPreviewCurrent(false), fSerial(serial), fStore(store), fBlock(record + kNameSize)
{
}

uint64_t CursorListItem::ReserveSerials(uint64_t count)
{
    return sNextSerial.fetch_add(count, std::memory_order_relaxed);
}

void CursorListItem::CheckRecord(unsigned char* record)
{
    // A name field without its NUL gives the first 30 characters, the longest name there is.
    record[kNameLength] = 0;
    unsigned char* block = record + kNameSize;
    block[0] = 16;
    block[1] = 1;
    block[2] = std::min<unsigned char>(block[2], 15);
    block[3] = std::min<unsigned char>(block[3], 15);
}

size_t CursorListItem::MakeFromStore(RecordStore* store, unsigned char* first, size_t count,
                                     uint64_t serial, void** items)
{
    // The slots come from the pool a batch at a time, under one lock for the batch.
    void* slots[1024];
    size_t made = 0;
    while (made < count) {
        const size_t want = std::min(count - made, sizeof(slots) / sizeof(slots[0]));
#ifdef TALLIS_ITEMS_FROM_SYSTEM
        size_t got = 0;
        while (got < want &&
               (slots[got] = ::operator new(sizeof(CursorListItem), std::nothrow)) != nullptr)
            got++;
#else
        const size_t got = CursorItemPool::Shared().Allocate(sizeof(CursorListItem), slots, want);
#endif
        store->Acquire(got);
        for (size_t i = 0; i < got; i++) {
            unsigned char* record = first + (made + i) * kRecordSize;
            CheckRecord(record);
            items[made + i] = ::new (slots[i]) CursorListItem(store, record, serial + made + i);
        }
        made += got;
        if (got < want)
            break;
    }
    return made;
}

CursorListItem::~CursorListItem()
{
    if (fStore != nullptr)
        fStore->Release();
}

static_assert(sizeof(CursorListItem) <= CursorItemPool::kSlotSize, "an item fits into a slot");
static_assert(alignof(CursorListItem) <= alignof(void*), "a slot is aligned for an item");

void* CursorListItem::operator new(size_t size)
{
    void* item = operator new(size, std::nothrow);
    if (item == nullptr)
        throw std::bad_alloc();
    return item;
}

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
    owner->DrawBitmap(Preview(), BRect(0, 0, 15, 15),
                      BRect(frame.left + 1, frame.bottom - 15, frame.left + 16, frame.bottom));
}

void CursorListItem::Update(BView* owner, const BFont* font)
{
    if (owner == nullptr || font == nullptr) {
        BStringItem::Update(owner, font);
        return;
    }
    BListItem::Update(owner, font);
    // As CursorListView::SizeItem sizes a row.
    SetHeight(kRowHeight);
    SetWidth(owner->Frame().right - owner->Frame().left);
}

CursorListItem::Planes& CursorListItem::Decoded() const
{
    std::unique_ptr<Planes>& planes = More().planes;
    if (planes == nullptr) {
        planes.reset(new Planes);
        if (fHasBlock) {
            BitRegion& image = planes->image;
            BitRegion& mask = planes->mask;
            image.SetRegion(16, 16, 0);
            image.IsCursor(true);
            image.ShowGrid(true);
            mask.SetRegion(16, 16, 0);
            mask.ShowGrid(true);
            CursorBlock::FromBytes(fBlock).ToPlanes(image, mask);
        }
    }
    return *planes;
}

CursorListItem::Extra& CursorListItem::More() const
{
    if (fExtra == nullptr)
        fExtra.reset(new Extra);
    return *fExtra;
}

const BitRegion& CursorListItem::Image() const
{
    return Decoded().image;
}

void CursorListItem::Image(const BitRegion& image)
{
    Decoded().image = image;
    fHasBlock = false;
    SetBitmap();
}

const BitRegion& CursorListItem::Mask() const
{
    return Decoded().mask;
}

void CursorListItem::Mask(const BitRegion& mask)
{
    Decoded().mask = mask;
    fHasBlock = false;
}

void CursorListItem::SetBitmap()
{
    fPreviewCurrent = false;
}

BBitmap* CursorListItem::Preview() const
{
    std::unique_ptr<BBitmap>& preview = More().preview;
    if (preview == nullptr)
        preview.reset(new BBitmap(BRect(0, 0, 15, 15), B_CMAP8, false, false));
    if (!fPreviewCurrent) {
        unsigned char bits[256];
        memset(bits, 255, sizeof(bits));
        if (fHasBlock)
            BitRegion::FillBitmap(fBlock + CursorBlock::kImageOffset, bits);
        else if (Image().Width() * Image().Height() <= 256)
            Image().FillBitmap(bits);
        preview->SetBits(bits, preview->BitsLength(), 0, B_CMAP8);
        fPreviewCurrent = true;
    }
    return preview.get();
}

void CursorListItem::GetCursor(CursorBlock& block) const
{
    if (fHasBlock) {
        block = CursorBlock::FromBytes(fBlock);
        return;
    }
    const Planes& planes = Decoded();
    block = CursorBlock::FromPlanes(planes.image, planes.mask);
}

void CursorListItem::GetCursor(unsigned char* block) const
{
    if (fHasBlock) {
        memcpy(block, fBlock, kBlockSize);
        return;
    }
    CursorBlock cursor;
    GetCursor(cursor);
    memcpy(block, cursor.Data(), kBlockSize);
}

void CursorListItem::FillRecord(unsigned char* record) const
{
    memset(record, 0, kNameSize);
    const char* name = Text();
    if (name != nullptr)
        memcpy(record, name, strnlen(name, kNameLength));
    GetCursor(record + kNameSize);
}

void CursorListItem::ReadRecord(const unsigned char* record, size_t length)
{
    // The record is copied into a store of its own, its missing bytes zero.
    RecordStore* store = RecordStore::Make(1, kRecordSize);
    if (store == nullptr)
        throw std::bad_alloc();
    unsigned char* copy = store->Data();
    const size_t taken = std::min(length, size_t(kRecordSize));
    memcpy(copy, record, taken);
    memset(copy + taken, 0, kRecordSize - taken);
    CheckRecord(copy);
    TakeRecord(store, copy);
    if (fExtra != nullptr)
        fExtra->planes.reset();
}

void CursorListItem::TakeRecord(RecordStore* store, unsigned char* record)
{
    BorrowText(reinterpret_cast<const char*>(record));
    if (fStore != nullptr)
        fStore->Release();
    fStore = store;
    fBlock = record + kNameSize;
    fHasBlock = true;
    SetBitmap();
}

void CursorListItem::Write(BFile& file) const
{
    unsigned char record[kRecordSize];
    FillRecord(record);
    file.Write(record, kRecordSize);
}

bool CursorListItem::Read(const char*, BFile& file)
{
    unsigned char record[kRecordSize];
    ssize_t length = file.Read(record, kRecordSize);
    if (length <= 0)
        return false;
    ReadRecord(record, size_t(length));
    return true;
}

void CursorListItem::Write(FILE* file) const
{
    Write(file, Text() != nullptr ? Text() : "");
}

void CursorListItem::Write(FILE* file, const char* arrayName) const
{
    // The array is formatted here and handed over in one write: a call of the C library per
    // byte costs several times the writing itself. A name longer than any a document gives
    // is formatted on the heap.
    const size_t nameLength = strlen(arrayName);
    const size_t kLongestInline = 96;
    if (nameLength <= kLongestInline) {
        char text[kLongestInline + kArrayText];
        const char* end = FormatArray(text, arrayName, nameLength);
        fwrite(text, 1, size_t(end - text), file);
        return;
    }
    std::vector<char> text(ArraySize(nameLength));
    const char* end = FormatArray(text.data(), arrayName, nameLength);
    fwrite(text.data(), 1, size_t(end - text.data()), file);
}

namespace {

// Copies a text whose length is known when compiling: no call, no search for its end.
template <size_t size> inline char* PutText(char* out, const char (&text)[size])
{
    memcpy(out, text, size - 1);
    return out + size - 1;
}

} // namespace

// At most 21 bytes of type, the name, 6 of "[] = {", 68 numbers of up to 4 bytes with their
// commas (and 4 copied for the last), 5 line ends and 3 of "};\n": within kArrayText.
char* CursorListItem::FormatArray(char* out, const char* arrayName, size_t nameLength) const
{
    // A cursor read from a file is formatted from its record, without a copy.
    CursorBlock composed;
    const unsigned char* block = fBlock;
    if (!fHasBlock) {
        GetCursor(composed);
        block = composed.Data();
    }

    out = PutText(out, "static unsigned char ");
    memcpy(out, arrayName, nameLength);
    out += nameLength;
    out = PutText(out, "[] = {");
    for (int offset = 0; offset < CursorBlock::kHeaderSize; offset++)
        out = PutListed(out, block[offset]);
    *out++ = '\n';
    // The planes, sixteen numbers a line; the last number has no comma.
    for (int offset = CursorBlock::kImageOffset; offset < kBlockSize - 1; offset++) {
        out = PutListed(out, block[offset]);
        if ((offset - CursorBlock::kImageOffset) % 16 == 15)
            *out++ = '\n';
    }
    out = PutNumber(out, block[kBlockSize - 1]);
    *out++ = '\n';
    return PutText(out, "};\n\n");
}
