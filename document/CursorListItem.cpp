// Cursor items: records of the document file, the preview and the generated array.
#include "document/CursorListItem.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "document/CursorItemPool.h"
#include "model/ColorConstants.h"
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

namespace {

// Serial numbers start at 1 and are never given twice in a run of the program.
std::atomic<uint64_t> sNextSerial{1};

} // namespace

CursorListItem::CursorListItem(const char* name)
    : BStringItem(name, 0, true), fSerial(sNextSerial.fetch_add(1, std::memory_order_relaxed)),
      fHasBlock(false), fPreviewCurrent(false)
{
}

namespace {

// The name of a record: a name field without its NUL gives the first 30 characters, the
// longest name there is.
struct RecordName
{
    char text[CursorListItem::kNameSize];
    RecordName(const unsigned char* record, size_t length)
    {
        const size_t field = std::min(length, size_t(CursorListItem::kNameLength));
        const size_t nameLength = strnlen(reinterpret_cast<const char*>(record), field);
        memcpy(text, record, nameLength);
        text[nameLength] = '\0';
    }
};

} // namespace

CursorListItem::CursorListItem(const unsigned char* record, size_t length)
    : CursorListItem(record, length, ReserveSerials(1))
{
}

CursorListItem::CursorListItem(const unsigned char* record, size_t length, uint64_t serial)
    : CursorListItem(RecordName(record, length).text, record, length, serial)
{
}

CursorListItem::CursorListItem(const char* name, const unsigned char* record, size_t length,
                               uint64_t serial)
    : BStringItem(name, 0, true), fSerial(serial), fHasBlock(false), fPreviewCurrent(false)
{
    SetBlock(record, length);
}

uint64_t CursorListItem::ReserveSerials(uint64_t count)
{
    return sNextSerial.fetch_add(count, std::memory_order_relaxed);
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
    SetHeight(16);
    SetWidth(owner->Frame().right - owner->Frame().left);
}

CursorListItem::Planes& CursorListItem::Decoded() const
{
    if (fPlanes == nullptr) {
        fPlanes.reset(new Planes);
        if (fHasBlock) {
            BitRegion& image = fPlanes->image;
            BitRegion& mask = fPlanes->mask;
            image.SetRegion(16, 16, 0);
            image.IsCursor(true);
            image.ShowGrid(true);
            mask.SetRegion(16, 16, 0);
            mask.ShowGrid(true);
            image.FillHeaderFromCursor(fBlock);
            image.FillFromCursor(4, fBlock);
            mask.FillFromCursor(36, fBlock);
        }
    }
    return *fPlanes;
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
    if (fPreview == nullptr)
        fPreview.reset(new BBitmap(BRect(0, 0, 15, 15), B_CMAP8, false, false));
    if (!fPreviewCurrent) {
        unsigned char bits[256];
        memset(bits, 255, sizeof(bits));
        if (fHasBlock)
            BitRegion::FillBitmap(fBlock + 4, bits);
        else if (Image().Width() * Image().Height() <= 256)
            Image().FillBitmap(bits);
        fPreview->SetBits(bits, fPreview->BitsLength(), 0, B_CMAP8);
        fPreviewCurrent = true;
    }
    return fPreview.get();
}

void CursorListItem::GetCursor(unsigned char* block) const
{
    if (fHasBlock) {
        memcpy(block, fBlock, kBlockSize);
        return;
    }
    // Planes without cells give the header and no bits.
    memset(block, 0, kBlockSize);
    const Planes& planes = Decoded();
    short index = planes.image.FillCursorHeader(block);
    index = planes.image.FillCursor(index, block);
    planes.mask.FillCursor(index, block);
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
    SetText(RecordName(record, length).text);
    SetBlock(record, length);
    fPlanes.reset();
}

void CursorListItem::SetBlock(const unsigned char* record, size_t length)
{
    // The block as the planes would give it back: a 16 x 16, one-bit cursor whose hot spot
    // lies inside the grid, whatever the file said.
    if (length >= size_t(kRecordSize)) {
        memcpy(fBlock, record + kNameSize, kBlockSize);
    } else {
        memset(fBlock, 0, kBlockSize);
        if (length > size_t(kNameSize))
            memcpy(fBlock, record + kNameSize, length - kNameSize);
    }
    fBlock[0] = 16;
    fBlock[1] = 1;
    fBlock[2] = std::min<unsigned char>(fBlock[2], 15);
    fBlock[3] = std::min<unsigned char>(fBlock[3], 15);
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
    unsigned char block[kBlockSize];
    GetCursor(block);

    out = PutText(out, "static unsigned char ");
    memcpy(out, arrayName, nameLength);
    out += nameLength;
    out = PutText(out, "[] = {");
    for (int offset = 0; offset < 4; offset++)
        out = PutListed(out, block[offset]);
    *out++ = '\n';
    // The planes, sixteen numbers a line; the last number has no comma.
    for (int offset = 4; offset < kBlockSize - 1; offset++) {
        out = PutListed(out, block[offset]);
        if ((offset - 4) % 16 == 15)
            *out++ = '\n';
    }
    out = PutNumber(out, block[kBlockSize - 1]);
    *out++ = '\n';
    return PutText(out, "};\n\n");
}
