// One named cursor of a document as its file keeps it: the name and the cursor data block of a
// 99-byte record, the cursor's planes, and its array in a generated header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "document/DocumentFormat.h"
#include "document/HeaderFormat.h"
#include "model/BitRegion.h"
#include "model/CursorBlock.h"

class BFile;

class RecordStore;

// A cursor read from a file is kept as its record in the store the file was read into (see
// RecordStore): its name is read from there and its block too, until its planes are asked for;
// then they are made from the block, once. A name set again is the cursor's own copy, and once
// a plane is assigned the planes are the cursor. It is five words and no flag, so that the list
// row that shows it (CursorListItem, which holds it by value) still fits its slot of a slab. A
// named cursor is used by one thread at a time, as the list row that holds it is.
class NamedCursor
{
public:
    enum
    {
        kNameSize = DocumentFormat::kNameSize,     // the name field of a record, NUL included
        kNameLength = DocumentFormat::kNameLength, // the longest name a cursor may have
        kBlockSize = DocumentFormat::kBlockSize,   // the cursor data block
        kRecordSize = DocumentFormat::kRecordSize, // one cursor in a document file
        kCellSize = 8,                             // the cell size of the planes a cursor keeps
        kArrayText = HeaderFormat::kArrayText      // an array's text without its name
    };

    // A cursor of the given name (a copy; null for none) with two planes without cells.
    explicit NamedCursor(const char* name);
    // The cursor of a whole record in store that CheckRecord has made valid; the store is held
    // once for it already and released with it. Inline, since a document's cursors are made
    // by the hundred thousand.
    NamedCursor(RecordStore* store, unsigned char* record, uint64_t serial)
        : fName(reinterpret_cast<const char*>(record)), fStore(store), fBlock(record + kNameSize),
          fSerial(serial)
    {
    }
    ~NamedCursor();

    NamedCursor(const NamedCursor&) = delete;
    NamedCursor& operator=(const NamedCursor&) = delete;

    // Makes a whole record in place what ReadRecord makes of one: the name ends within its
    // field, the block is a 16 x 16, one-bit cursor whose hot spot lies inside the grid.
    static void CheckRecord(unsigned char* record);

    // The cursor's name, or null when it has none.
    const char* Name() const { return fName; }
    // Takes a copy of the name (null for none); when no memory can be had the cursor is left
    // without a name.
    void Name(const char* name);

    const BitRegion& Image() const;
    void Image(const BitRegion& image);
    const BitRegion& Mask() const;
    void Mask(const BitRegion& mask);
    // The preview form of the image plane (256 bytes, see BitRegion::FillBitmap); white where
    // the image has no cells.
    void FillBitmap(unsigned char* bits) const;

    // The cursor's data block: the one it was read as, or the one of its planes.
    void GetCursor(CursorBlock& block) const;
    // The same block as kBlockSize bytes at block: the block field of a record.
    void GetCursor(unsigned char* block) const;

    // The 99-byte record of a document file: the name, NUL-padded to 31 bytes, then the block.
    void FillRecord(unsigned char* record) const;
    // Takes a record of up to 99 bytes; missing bytes of a short (damaged) record read as zero.
    void ReadRecord(const unsigned char* record, size_t length);

    void Write(BFile& file) const;
    // Reads the next record from the file's position; false, the cursor unchanged, when there
    // is none.
    bool Read(const char*, BFile& file);

    // The cursor's array in a generated header, under its own name or under the given one.
    void Write(FILE* file) const;
    void Write(FILE* file, const char* arrayName) const;
    // The same text put at out, which has room for ArraySize(nameLength) bytes; returns its
    // end. A header of many cursors is formatted into one buffer and written in large blocks.
    char* FormatArray(char* out, const char* arrayName, size_t nameLength) const;
    static size_t ArraySize(size_t nameLength) { return HeaderFormat::ArraySize(nameLength); }

    // The cursor's own number, given once when the cursor is made and never again, so the
    // cursor can be found however its list changes (a copy is another cursor).
    uint64_t Serial() const { return fSerial; }
    // Takes count serial numbers at once; the first is returned, the others follow it.
    static uint64_t ReserveSerials(uint64_t count);

private:
    struct Planes;
    struct Extra;
    // Deletes the extra where it is complete, so that the inline constructor needs no more.
    struct DeleteExtra
    {
        void operator()(Extra* extra) const;
    };
    Planes& Decoded() const;
    // What only some cursors need (the planes, a name of their own), made on the first ask.
    Extra& More() const;
    // Takes the record in store as the cursor's name and block, letting the former store go.
    void TakeRecord(RecordStore* store, unsigned char* record);

    // The name, in fStore or in fExtra.
    const char* fName;
    RecordStore* fStore;
    // The block in fStore while it is the cursor (the planes, once made, are its copy); null
    // once a plane is assigned and the planes are the cursor.
    const unsigned char* fBlock;
    uint64_t fSerial;
    mutable std::unique_ptr<Extra, DeleteExtra> fExtra;
};
