// One row of a document's cursor list: it shows a cursor (a NamedCursor, which it holds) as the
// small preview of its image and its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "document/NamedCursor.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BListItem.h"

class BFile;

class RecordStore;

// The row holds its cursor by value, so that a loaded cursor costs one slot of a slab and
// nothing more: 72 bytes of row and record together, no allocation and no copy of its own (a
// row that pointed to a record elsewhere would cost a pointer and an allocation more). The
// preview is made the first time the row is drawn, so a list draws previews only for the rows
// it shows. The row passes on the record's interface and keeps its preview in step with every
// change of the image. Like every list item, a row is used by its window's thread or under its
// lock.
class CursorListItem : public BListItem
{
public:
    enum
    {
        kNameSize = NamedCursor::kNameSize,
        kNameLength = NamedCursor::kNameLength,
        kBlockSize = NamedCursor::kBlockSize,
        kRecordSize = NamedCursor::kRecordSize,
        kCellSize = NamedCursor::kCellSize,
        kRowHeight = 16, // a cursor's row in a list (see Update)
        kArrayText = NamedCursor::kArrayText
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

    // The cursor the row shows.
    const NamedCursor& Cursor() const { return fCursor; }

    // The cursor's name, or null when it has none; setting it takes a copy.
    const char* Text() const { return fCursor.Name(); }
    void SetText(const char* text) { fCursor.Name(text); }

    const BitRegion& Image() const { return fCursor.Image(); }
    void Image(const BitRegion& image);
    const BitRegion& Mask() const { return fCursor.Mask(); }
    void Mask(const BitRegion& mask) { fCursor.Mask(mask); }
    BBitmap* Preview() const;

    // Has the preview made again from the image the next time it is shown.
    void SetBitmap();
    void GetCursor(CursorBlock& block) const { fCursor.GetCursor(block); }
    void GetCursor(unsigned char* block) const { fCursor.GetCursor(block); }

    void FillRecord(unsigned char* record) const { fCursor.FillRecord(record); }
    void ReadRecord(const unsigned char* record, size_t length);

    void Write(BFile& file) const { fCursor.Write(file); }
    bool Read(const char* name, BFile& file);

    void Write(FILE* file) const { fCursor.Write(file); }
    void Write(FILE* file, const char* arrayName) const { fCursor.Write(file, arrayName); }
    char* FormatArray(char* out, const char* arrayName, size_t nameLength) const
    {
        return fCursor.FormatArray(out, arrayName, nameLength);
    }
    static size_t ArraySize(size_t nameLength) { return NamedCursor::ArraySize(nameLength); }

    uint64_t Serial() const { return fCursor.Serial(); }
    static uint64_t ReserveSerials(uint64_t count) { return NamedCursor::ReserveSerials(count); }

private:
    // A cursor of a record in store, made what ReadRecord makes of a record already.
    CursorListItem(RecordStore* store, unsigned char* record, uint64_t serial);

    // Comes first, so that it fills the base's last byte.
    mutable bool fPreviewCurrent;
    NamedCursor fCursor;
    mutable std::unique_ptr<BBitmap> fPreview;
};
