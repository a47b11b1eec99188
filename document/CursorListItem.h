// One named cursor of a document: a row of the document's cursor list that owns the cursor's
// image and mask planes and the small preview of its image.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "model/BitRegion.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BStringItem.h"

class BFile;

// A cursor read from a file is kept as its 68-byte block until its planes or its preview are
// asked for; then they are made from the block, once. Loading a document of 100,000 cursors
// thus costs one slot of a slab a cursor (no allocation of its own), and a list draws previews
// only for the rows it shows. Like every list item, a cursor is used by its window's thread or
// under its lock.
class CursorListItem : public BStringItem
{
public:
    enum
    {
        kNameSize = 31,                       // the name field of a record, NUL included
        kNameLength = kNameSize - 1,          // the longest name a cursor may have
        kBlockSize = 68,                      // the cursor data block
        kRecordSize = kNameSize + kBlockSize, // one cursor in a document file
        kCellSize = 8,                        // the cell size of the planes a cursor keeps
        kArrayText = 320 // an array's text without its name, rounded up (see FormatArray)
    };

    CursorListItem(const char* name);
    // A cursor read from a record of a document file (see ReadRecord).
    CursorListItem(const unsigned char* record, size_t length);
    // The same, with a serial number that ReserveSerials gave (for loading many at once).
    CursorListItem(const unsigned char* record, size_t length, uint64_t serial);
    ~CursorListItem() override;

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
    static size_t ArraySize(size_t nameLength) { return nameLength + kArrayText; }

    // The cursor's own number, given once when the item is made and never again, so the
    // cursor can be found however its list changes (a copy is another cursor).
    uint64_t Serial() const { return fSerial; }
    // Takes count serial numbers at once; the first is returned, the others follow it.
    static uint64_t ReserveSerials(uint64_t count);

private:
    struct Planes;
    Planes& Decoded() const;

    CursorListItem(const char* name, const unsigned char* record, size_t length, uint64_t serial);
    // The block of a record of length bytes, its missing bytes zero, checked as ReadRecord
    // checks it.
    void SetBlock(const unsigned char* record, size_t length);

    // While fHasBlock is set the block is the cursor and fPlanes, once made, its copy; after
    // a plane is assigned the planes are the cursor.
    uint64_t fSerial;
    unsigned char fBlock[kBlockSize];
    bool fHasBlock;
    mutable bool fPreviewCurrent;
    mutable std::unique_ptr<Planes> fPlanes;
    mutable std::unique_ptr<BBitmap> fPreview;
};
