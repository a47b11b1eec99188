// One named cursor of a document: a row of the document's cursor list that owns the cursor's
// image and mask planes and the small preview of its image.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "document/DocumentFormat.h"
#include "document/HeaderFormat.h"
#include "model/BitRegion.h"
#include "model/CursorBlock.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BStringItem.h"

class BFile;

class RecordStore;

// A cursor read from a file is kept as its record in the store the file was read into (see
// RecordStore): its name is shown from there and its block read from there until its planes or
// its preview are asked for; then they are made from the block, once. Loading a document of
// 100,000 cursors thus costs a small slot of a slab a cursor (no allocation and no copy of its
// own), and a list draws previews only for the rows it shows. Like every list item, a cursor
// is used by its window's thread or under its lock.
class CursorListItem : public BStringItem
{
public:
    enum
    {
        kNameSize = DocumentFormat::kNameSize,     // the name field of a record, NUL included
        kNameLength = DocumentFormat::kNameLength, // the longest name a cursor may have
        kBlockSize = DocumentFormat::kBlockSize,   // the cursor data block
        kRecordSize = DocumentFormat::kRecordSize, // one cursor in a document file
        kCellSize = 8,                             // the cell size of the planes a cursor keeps
        kRowHeight = 16,                           // a cursor's row in a list (see Update)
        kArrayText = HeaderFormat::kArrayText      // an array's text without its name
    };

    CursorListItem(const char* name);
    // A cursor read from a record of a document file (see ReadRecord).
    CursorListItem(const unsigned char* record, size_t length);
    ~CursorListItem() override;

    // Makes the cursors of count whole records that lie one after the other in store, from
    // the first on, each given the next of the serial numbers from serial on (see
    // ReserveSerials), and puts them at items (the entries of a list). Each record is made what
    // ReadRecord would make of it, in place: its name ends within the name field and its block
    // is checked. Every cursor holds the store. Returns how many were made: fewer only when
    // memory ran out.
    static size_t MakeFromStore(RecordStore* store, unsigned char* first, size_t count,
                                uint64_t serial, void** items);

    // Items live in the slabs of CursorItemPool (see kServesItems); deleting one through any
    // list item pointer is safe.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* item) noexcept;
    static void operator delete(void* item, const std::nothrow_t&) noexcept;
    // The preview at the left, then the name on a band that turns grey while the item is
    // selected; the band starts at x = 18 so the preview keeps the list's own background.
    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    // A row is 16 pixels high, the height of its preview, whatever the list's font, and as wide
    // as the list: the name is never measured, so adding 100,000 cursors measures no text.
    void Update(BView* owner, const BFont* font) override;

    const BitRegion& Image() const;
    void Image(const BitRegion& image);
    const BitRegion& Mask() const;
    void Mask(const BitRegion& mask);
    BBitmap* Preview() const;

    void SetBitmap();
    // The cursor's data block: the one it was read as, or the one of its planes.
    void GetCursor(CursorBlock& block) const;
    // The same block as kBlockSize bytes at block: the block field of a record.
    void GetCursor(unsigned char* block) const;

    // The 99-byte record of a document file: the name, NUL-padded to 31 bytes, then the block.
    void FillRecord(unsigned char* record) const;
    // Takes a record of up to 99 bytes; missing bytes of a short (damaged) record read as zero.
    void ReadRecord(const unsigned char* record, size_t length);

    void Write(BFile& file) const;
    bool Read(const char*, BFile& file);

    // The cursor's array in a generated header, under its own name or under the given one.
    void Write(FILE* file) const;
    void Write(FILE* file, const char* arrayName) const;
    // The same text put at out, which has room for ArraySize(nameLength) bytes; returns its
    // end. A header of many cursors is formatted into one buffer and written in large blocks.
    char* FormatArray(char* out, const char* arrayName, size_t nameLength) const;
    static size_t ArraySize(size_t nameLength) { return HeaderFormat::ArraySize(nameLength); }

    // The cursor's own number, given once when the item is made and never again, so the
    // cursor can be found however its list changes (a copy is another cursor).
    uint64_t Serial() const { return fSerial; }
    // Takes count serial numbers at once; the first is returned, the others follow it.
    static uint64_t ReserveSerials(uint64_t count);

private:
    struct Planes;
    struct Extra;
    Planes& Decoded() const;
    // What only some cursors need (the planes, the preview), made on the first ask.
    Extra& More() const;

    // A cursor of a record in store, made what ReadRecord makes of a record already.
    CursorListItem(RecordStore* store, unsigned char* record, uint64_t serial);
    // Takes the record in store as the cursor's name and block, letting the former store go.
    void TakeRecord(RecordStore* store, unsigned char* record);
    // Makes a whole record in place what ReadRecord makes of one: the name ends within its
    // field, the block is a 16 x 16, one-bit cursor whose hot spot lies inside the grid.
    static void CheckRecord(unsigned char* record);

    // While fHasBlock is set the block (in fStore) is the cursor and the planes, once made,
    // its copy; after a plane is assigned the planes are the cursor. The name is shown from fStore
    // until it is set again. The flags come first, so that they fill the base's last bytes.
    bool fHasBlock;
    mutable bool fPreviewCurrent;
    uint64_t fSerial;
    RecordStore* fStore;
    const unsigned char* fBlock;
    mutable std::unique_ptr<Extra> fExtra;
};
