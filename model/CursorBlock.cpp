// The cursor data block: its planes, its conversions and the transforms of a whole cursor.
#include "model/CursorBlock.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "model/BitRegion.h"

// Converts the 68-byte cursor block to and from cell grids and RGBA pixels, and transforms a whole
// cursor at once. A transform that moves cells copies both planes out of the bytes, lets
// CursorPlane do the work, stores them back and then applies the same move to the hot spot. The
// hot-spot readers clamp what the bytes hold, so that arithmetic starts inside the grid, while
// FromBytes keeps the bytes as given.
static_assert(sizeof(CursorBlock) == CursorBlock::kSize,
              "a block is the platform's 68 bytes, with nothing added to the items that hold it");
static_assert(std::is_trivially_copyable<CursorBlock>::value, "blocks are copied as bytes");
static_assert(CursorBlock::kMaskOffset + CursorPlane::kBytes == CursorBlock::kSize,
              "the mask bits end the block");

namespace {

const int32 kLast = CursorPlane::kSize - 1;

} // namespace

CursorBlock CursorBlock::FromBytes(const unsigned char* bytes)
{
    CursorBlock block;
    // This replaces the constructor's header too; the source must hold at least 68 bytes.
    memcpy(block.fBytes.data(), bytes, kSize);
    return block;
}

CursorBlock CursorBlock::FromPlanes(const BitRegion& image, const BitRegion& mask)
{
    // Planes without cells give the header and no bits.
    CursorBlock block;
    // Each call returns the offset at which the next continues, so the three must run in this
    // order; the hot spot comes from the image plane alone.
    short offset = image.FillCursorHeader(block.Data());
    offset = image.FillCursor(offset, block.Data());
    mask.FillCursor(offset, block.Data());
    return block;
}

void CursorBlock::ToPlanes(BitRegion& image, BitRegion& mask) const
{
    image.FillHeaderFromCursor(Data());
    image.FillFromCursor(kImageOffset, Data());
    mask.FillFromCursor(kMaskOffset, Data());
}

CursorBlock::Pixels CursorBlock::ToRGBA() const
{
    const CursorPlane image = Image();
    const CursorPlane mask = Mask();
    // Zeroed pixels are already transparent black, so cells with a clear mask can be skipped.
    Pixels pixels{};
    uint8* pixel = pixels.data();
    for (int32 row = 0; row < CursorPlane::kSize; row++) {
        for (int32 column = 0; column < CursorPlane::kSize; column++, pixel += 4) {
            if (!mask.Bit(row, column))
                continue;
            const uint8 shade = image.Bit(row, column) ? 0 : 255;
            pixel[0] = pixel[1] = pixel[2] = shade;
            pixel[3] = 255;
        }
    }
    return pixels;
}

CursorBlock CursorBlock::FromRGBA(const Pixels& pixels, const BPoint& hotSpot)
{
    CursorPlane image;
    CursorPlane mask;
    const uint8* pixel = pixels.data();
    for (int32 row = 0; row < CursorPlane::kSize; row++) {
        for (int32 column = 0; column < CursorPlane::kSize; column++, pixel += 4) {
            if (pixel[3] < 128)
                continue;
            mask.Bit(row, column, true);
            // The luma weights of ITU-R BT.601 in thousandths; half of full white is 127,500.
            const uint32 luma = 299u * pixel[0] + 587u * pixel[1] + 114u * pixel[2];
            // Grey 127 gives 127,000 and turns black; grey 128 gives 128,000 and stays white.
            image.Bit(row, column, luma < 127500u);
        }
    }
    CursorBlock block;
    block.HotSpot(hotSpot);
    block.Image(image);
    block.Mask(mask);
    return block;
}

void CursorBlock::HotSpot(const BPoint& cell)
{
    // Conversion drops the fraction before the clamp, so 4.9 becomes 4 and 20 becomes 15.
    StoreHotSpot(int32(cell.x), int32(cell.y));
}

int32 CursorBlock::HotColumn() const
{
    // The byte is unsigned, so only the upper end needs a limit: 200 reads as 15.
    return std::min<int32>(fBytes[3], kLast);
}

int32 CursorBlock::HotRow() const
{
    return std::min<int32>(fBytes[2], kLast);
}

void CursorBlock::StoreHotSpot(int32 column, int32 row)
{
    fBytes[2] = uint8(std::clamp(row, 0, kLast));
    fBytes[3] = uint8(std::clamp(column, 0, kLast));
}

void CursorBlock::Shift(const int32& rows, const int32& columns)
{
    CursorPlane image = Image();
    CursorPlane mask = Mask();
    image.Shift(rows, columns);
    mask.Shift(rows, columns);
    Image(image);
    Mask(mask);
    // The same wrap-around as the cells: a hot spot that leaves at one edge comes back at the
    // other, still on the cell it was on.
    const int32 size = CursorPlane::kSize;
    // Column 14 moved by 3 gives 17 and wraps to 1; column 1 moved by -3 gives -2, which the added
    // 16 brings to 14.
    StoreHotSpot(((HotColumn() + columns) % size + size) % size,
                 ((HotRow() + rows) % size + size) % size);
}

void CursorBlock::MirrorLeftRight()
{
    CursorPlane image = Image();
    CursorPlane mask = Mask();
    image.MirrorLeftRight();
    mask.MirrorLeftRight();
    Image(image);
    Mask(mask);
    StoreHotSpot(kLast - HotColumn(), HotRow());
}

void CursorBlock::MirrorTopBottom()
{
    CursorPlane image = Image();
    CursorPlane mask = Mask();
    image.MirrorTopBottom();
    mask.MirrorTopBottom();
    Image(image);
    Mask(mask);
    StoreHotSpot(HotColumn(), kLast - HotRow());
}

void CursorBlock::RotateClockwise()
{
    CursorPlane image = Image();
    CursorPlane mask = Mask();
    image.RotateClockwise();
    mask.RotateClockwise();
    Image(image);
    Mask(mask);
    // Both arguments are read before either byte is written, so row and column can trade places:
    // row 2, column 5 goes to row 5, column 13.
    StoreHotSpot(kLast - HotRow(), HotColumn());
}

void CursorBlock::RotateCounterClockwise()
{
    CursorPlane image = Image();
    CursorPlane mask = Mask();
    image.RotateCounterClockwise();
    mask.RotateCounterClockwise();
    Image(image);
    Mask(mask);
    StoreHotSpot(HotRow(), kLast - HotColumn());
}

void CursorBlock::Invert()
{
    CursorPlane image = Image();
    image.Invert(Mask());
    Image(image);
}

void CursorBlock::MakeMask()
{
    // The grown image includes its own cells, so the new mask covers the whole image; the old mask
    // is discarded.
    Mask(Image().Grown());
}
