// Named cursors: the name and block of the document file, the planes and the generated array.
#include "document/NamedCursor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "document/DocumentFormat.h"
#include "document/HeaderFormat.h"
#include "document/RecordStore.h"
#include "platform/storage/BFile.h"

// Implements a cursor that has one of two sources: a record in a shared store, or a pair of
// planes. While fBlock is set, the block is the truth, and Decoded makes planes from it only when
// a plane is asked for. Assigning a plane clears fBlock, and from then on GetCursor composes the
// block from the planes. FillRecord, the file writers and FormatArray all go through that choice,
// so they work the same for either source. Reading a record swaps in a new store and drops the
// planes and the cursor's own name.
struct NamedCursor::Planes
{
    BitRegion image{NamedCursor::kCellSize};
    BitRegion mask{NamedCursor::kCellSize};
};

struct NamedCursor::Extra
{
    std::unique_ptr<Planes> planes;
    std::unique_ptr<char[]> name;
};

namespace {

// Serial numbers start at 1 and are never given twice in a run of the program.
std::atomic<uint64_t> sNextSerial{1};

} // namespace

NamedCursor::NamedCursor(const char* name)
    : fName(nullptr), fStore(nullptr), fBlock(nullptr),
      fSerial(sNextSerial.fetch_add(1, std::memory_order_relaxed))
{
    Name(name);
}

void NamedCursor::DeleteExtra::operator()(Extra* extra) const
{
    delete extra;
}

NamedCursor::~NamedCursor()
{
    // The store is held for the cursor's whole life, even after fBlock is cleared, because fName
    // may still point into it.
    if (fStore != nullptr)
        fStore->Release();
}

// The counter's former value is returned: with the counter at 5 and a count of 3, the caller owns
// 5, 6 and 7 and the next cursor gets 8. Relaxed order is enough, since only the uniqueness of the
// numbers matters.
uint64_t NamedCursor::ReserveSerials(uint64_t count)
{
    return sNextSerial.fetch_add(count, std::memory_order_relaxed);
}

void NamedCursor::CheckRecord(unsigned char* record)
{
    DocumentFormat::CheckRecord(record);
}

void NamedCursor::Name(const char* name)
{
    // The copy comes first, so that a cursor can be given its own name back.
    std::unique_ptr<char[]> copy;
    if (name != nullptr) {
        const size_t size = strlen(name) + 1;
        copy.reset(new (std::nothrow) char[size]);
        if (copy != nullptr)
            memcpy(copy.get(), name, size);
    }
    // With no copy to keep and no extra to clear, nothing needs to be allocated.
    if (copy == nullptr && fExtra == nullptr) {
        fName = nullptr;
        return;
    }
    if (fExtra == nullptr) {
        fExtra.reset(new (std::nothrow) Extra);
        if (fExtra == nullptr) {
            fName = nullptr;
            return;
        }
    }
    // This frees the former own name, so fName must be pointed anew right after it. The store
    // stays, since fBlock may still need it.
    fExtra->name = std::move(copy);
    fName = fExtra->name.get();
}

NamedCursor::Planes& NamedCursor::Decoded() const
{
    std::unique_ptr<Planes>& planes = More().planes;
    if (planes == nullptr) {
        planes.reset(new Planes);
        if (fBlock != nullptr) {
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

NamedCursor::Extra& NamedCursor::More() const
{
    if (fExtra == nullptr)
        fExtra.reset(new Extra);
    return *fExtra;
}

const BitRegion& NamedCursor::Image() const
{
    return Decoded().image;
}

void NamedCursor::Image(const BitRegion& image)
{
    // Decoded must run while fBlock is still set: it fills both planes from the block, so the mask
    // survives when only the image is replaced.
    Decoded().image = image;
    fBlock = nullptr;
}

const BitRegion& NamedCursor::Mask() const
{
    return Decoded().mask;
}

void NamedCursor::Mask(const BitRegion& mask)
{
    Decoded().mask = mask;
    fBlock = nullptr;
}

void NamedCursor::FillBitmap(unsigned char* bits) const
{
    // The white fill is the result for an image of more than 256 cells, which is not drawn: 16 x
    // 16 passes, 17 x 16 (272) does not.
    memset(bits, 255, 256);
    if (fBlock != nullptr)
        BitRegion::FillBitmap(fBlock + CursorBlock::kImageOffset, bits);
    else if (Image().Width() * Image().Height() <= 256)
        Image().FillBitmap(bits);
}

void NamedCursor::GetCursor(CursorBlock& block) const
{
    if (fBlock != nullptr) {
        block = CursorBlock::FromBytes(fBlock);
        return;
    }
    const Planes& planes = Decoded();
    block = CursorBlock::FromPlanes(planes.image, planes.mask);
}

void NamedCursor::GetCursor(unsigned char* block) const
{
    if (fBlock != nullptr) {
        memcpy(block, fBlock, kBlockSize);
        return;
    }
    CursorBlock cursor;
    GetCursor(cursor);
    memcpy(block, cursor.Data(), kBlockSize);
}

void NamedCursor::FillRecord(unsigned char* record) const
{
    // The zeros pad the name: "Arrow" copies 5 bytes and leaves 26 of the 31 as NUL.
    memset(record, 0, kNameSize);
    if (fName != nullptr)
        memcpy(record, fName, strnlen(fName, kNameLength));
    GetCursor(record + kNameSize);
}

void NamedCursor::ReadRecord(const unsigned char* record, size_t length)
{
    // The record is copied into a store of its own, its missing bytes zero.
    RecordStore* store = RecordStore::Make(1, kRecordSize);
    if (store == nullptr)
        throw std::bad_alloc();
    unsigned char* copy = store->Data();
    // A record of 40 bytes gives 40 copied and 59 zeroed; bytes past the 99th are ignored.
    const size_t taken = std::min(length, size_t(kRecordSize));
    memcpy(copy, record, taken);
    memset(copy + taken, 0, kRecordSize - taken);
    CheckRecord(copy);
    // The hold that Make gave passes to the cursor here, without an Acquire. The planes go
    // afterwards, or Decoded would keep returning those of the former cursor.
    TakeRecord(store, copy);
    if (fExtra != nullptr)
        fExtra->planes.reset();
}

void NamedCursor::TakeRecord(RecordStore* store, unsigned char* record)
{
    fName = reinterpret_cast<const char*>(record);
    if (fExtra != nullptr)
        fExtra->name.reset();
    if (fStore != nullptr)
        fStore->Release();
    fStore = store;
    fBlock = record + kNameSize;
}

void NamedCursor::Write(BFile& file) const
{
    unsigned char record[kRecordSize];
    FillRecord(record);
    file.Write(record, kRecordSize);
}

bool NamedCursor::Read(const char*, BFile& file)
{
    unsigned char record[kRecordSize];
    ssize_t length = file.Read(record, kRecordSize);
    // End of file and a failed read both leave the cursor as it was; a short read is still taken.
    if (length <= 0)
        return false;
    ReadRecord(record, size_t(length));
    return true;
}

void NamedCursor::Write(FILE* file) const
{
    Write(file, fName != nullptr ? fName : "");
}

void NamedCursor::Write(FILE* file, const char* arrayName) const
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

char* NamedCursor::FormatArray(char* out, const char* arrayName, size_t nameLength) const
{
    // A cursor read from a file is formatted from its record, without a copy.
    CursorBlock composed;
    // When the block is composed, this points into the local above, which lives until the text is
    // formatted.
    const unsigned char* block = fBlock;
    if (block == nullptr) {
        GetCursor(composed);
        block = composed.Data();
    }
    return HeaderFormat::FormatArray(out, block, arrayName, nameLength);
}
