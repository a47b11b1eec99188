// The platform's 68-byte cursor data block as a value: its header, its image and mask planes,
// the conversions to and from a pair of cell grids and to and from RGBA pixels, and the
// transforms of a whole cursor.
#pragma once

#include <array>
#include <cstddef>

#include "model/CursorPlane.h"
#include "platform/support/BPoint.h"
#include "platform/support/SupportDefs.h"

class BitRegion;

// The bytes are the block as the platform takes it (size 16, depth 1, hot spot row, hot spot
// column, 32 bytes of image bits, 32 of mask bits), with nothing added: a block is copied and
// compared as its 68 bytes, kept in records and frames as it is, and handed to the pointer
// call through Data(). The hot-spot bytes are kept as they were given, so a block read from a
// foreign source is written back unchanged; the transforms take a hot spot outside the grid
// to its nearest cell first, as a plane reading the block does.
class CursorBlock
{
public:
    static constexpr size_t kSize = 68;
    static constexpr short kHeaderSize = 4;
    static constexpr short kImageOffset = kHeaderSize;
    static constexpr short kMaskOffset = kImageOffset + CursorPlane::kBytes;
    static constexpr uint8 kCursorSize = CursorPlane::kSize;
    static constexpr uint8 kDepth = 1;
    // RGBA pixels of the cursor, four bytes a pixel, row by row from the top.
    static constexpr size_t kPixelBytes = size_t(4 * CursorPlane::kSize * CursorPlane::kSize);
    typedef std::array<uint8, kPixelBytes> Pixels;

    // A 16 x 16 cursor of depth 1 with its hot spot at the top left and no cell shown.
    constexpr CursorBlock() : fBytes{kCursorSize, kDepth} {}
    // A block given byte by byte, as the program's own cursors are written down.
    constexpr explicit CursorBlock(const std::array<uint8, kSize>& bytes) : fBytes(bytes) {}
    // The kSize bytes at bytes: a field of a record, or one of the platform's own cursors.
    static CursorBlock FromBytes(const unsigned char* bytes);

    // The block of a cursor's planes, composed in the order of the format: the header and the
    // image bits from the image plane, the mask bits from the mask plane.
    static CursorBlock FromPlanes(const BitRegion& image, const BitRegion& mask);
    // Sets the hot spot and cells of the image plane and the cells of the mask plane from the
    // block; both planes must already have 16 rows and 16 columns.
    void ToPlanes(BitRegion& image, BitRegion& mask) const;

    // Pixels for the image formats: where the mask is set an opaque pixel, black where the
    // image bit is set and white where it is not; where the mask is clear a transparent one.
    Pixels ToRGBA() const;
    // The cursor of such pixels: a pixel of alpha below 128 is transparent (both bits clear),
    // any other one shows, black when its luminance is below half, white otherwise.
    static CursorBlock FromRGBA(const Pixels& pixels, const BPoint& hotSpot);

    uint8 Size() const { return fBytes[0]; }
    uint8 Depth() const { return fBytes[1]; }
    // The hot spot as the model keeps points: x is the column, y the row.
    BPoint HotSpot() const { return BPoint(float(fBytes[3]), float(fBytes[2])); }
    void HotSpot(const BPoint& cell);
    CursorPlane Image() const { return Plane(kImageOffset); }
    void Image(const CursorPlane& image) { image.FillBits(&fBytes[kImageOffset]); }
    CursorPlane Mask() const { return Plane(kMaskOffset); }
    void Mask(const CursorPlane& mask) { mask.FillBits(&fBytes[kMaskOffset]); }

    constexpr const unsigned char* Data() const { return fBytes.data(); }
    unsigned char* Data() { return fBytes.data(); }

    bool operator==(const CursorBlock& other) const { return fBytes == other.fBytes; }
    bool operator!=(const CursorBlock& other) const { return fBytes != other.fBytes; }

    // Transforms of the whole cursor: both planes and the hot spot move together.
    // Shifts by rows down and columns right (negative: up, left), wrapping round the edges.
    void Shift(const int32& rows, const int32& columns);
    void MirrorLeftRight();
    void MirrorTopBottom();
    void RotateClockwise();
    void RotateCounterClockwise();
    // Inverts the image where the mask is set; the mask and the hot spot stay.
    void Invert();
    // Makes the mask the image grown by one cell up, down, left and right.
    void MakeMask();

private:
    CursorPlane Plane(short offset) const { return CursorPlane::FromBits(&fBytes[offset]); }
    // The hot spot's column and row, each brought inside the grid.
    int32 HotColumn() const;
    int32 HotRow() const;
    void StoreHotSpot(int32 column, int32 row);

    std::array<uint8, kSize> fBytes;
};
