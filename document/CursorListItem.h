// One named cursor of a document: a row of the document's cursor list that owns the cursor's
// image and mask planes and the small preview of its image.
#pragma once

#include <cstdio>

#include "model/BitRegion.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BStringItem.h"

class BFile;

class CursorListItem : public BStringItem
{
public:
    enum
    {
        kNameSize = 31,                      // the name field of a record, NUL included
        kNameLength = kNameSize - 1,         // the longest name a cursor may have
        kBlockSize = 68,                     // the cursor data block
        kRecordSize = kNameSize + kBlockSize // one cursor in a document file
    };

    CursorListItem(const char* name);
    ~CursorListItem() override;

    BitRegion& Image() { return fImage; }
    const BitRegion& Image() const { return fImage; }
    void Image(const BitRegion& image);
    BitRegion& Mask() { return fMask; }
    const BitRegion& Mask() const { return fMask; }
    void Mask(const BitRegion& mask);
    BBitmap* Preview() { return &fPreview; }
    const BBitmap* Preview() const { return &fPreview; }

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

private:
    // Held by value: a document of 100,000 cursors pays for three allocations a cursor (the
    // item, its name and the preview's bits) instead of seven.
    BitRegion fImage;
    BitRegion fMask;
    BBitmap fPreview;
};
