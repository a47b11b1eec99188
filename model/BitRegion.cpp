// Cursor planes: shape, cells, hot spot and the conversions of the cursor data block. Drawing is
// in BitRegionDrawing.cpp, the message form in BitRegionMessage.cpp.
#include "model/BitRegion.h"

#include <algorithm>
#include <cstring>

#include "colors/ColorConstants.h"

namespace {

const int32 kCursorSize = 16;

// The preview byte of a colour: ((blue << 4) | (green << 2) | red) in 8-bit arithmetic, so that
// black folds to 0 and white to 255.
uint8 FoldColor(const rgb_color& color)
{
    return uint8((color.blue << 4) | (color.green << 2) | color.red);
}

// The preview bytes of every byte of one-bit cells.
struct PreviewTable
{
    uint8 expanded[256][8];
    PreviewTable()
    {
        for (int byte = 0; byte < 256; byte++)
            for (int bit = 0; bit < 8; bit++)
                expanded[byte][bit] = ((byte >> (7 - bit)) & 1) ? 0 : 255;
    }
};

// Every cell is black (0) or white (255): eight preview bytes per byte of bits.
void ExpandBits(const uint8* in, size_t bytes, unsigned char* bits)
{
    static const PreviewTable table;
    for (size_t i = 0; i < bytes; i++, bits += 8)
        memcpy(bits, table.expanded[in[i]], 8);
}

long ClampToGrid(long value, int32 size)
{
    // A plane without cells takes the size of a cursor, the only shape that is ever given.
    long last = (size > 0 ? size : kCursorSize) - 1;
    return std::clamp(value, 0L, last);
}

} // namespace

BitRegion::BitRegion(const signed char& cellSize)
    : fIsCursor(false), fHotSpot(0, 0), fCellSize(cellSize), fWidth(0), fHeight(0),
      fShowGrid(false), fPitch(cellSize), fOffset(0)
{
}

BitRegion::BitRegion(const BitRegion& other) : BitRegion(other.fCellSize)
{
    *this = other;
}

BitRegion::~BitRegion()
{
    Clear(-1, -1);
}

void BitRegion::Clear(long, long)
{
    fCells = CellStore();
}

void BitRegion::SetRegion(const long& width, const long& height, signed char offset)
{
    fWidth = int32(width);
    fHeight = int32(height);
    fPitch = fCellSize;
    fOffset = offset;
    if (!HasCells()) {
        fCells.Reset(fWidth, fHeight);
        return;
    }
    const CellStore old(fCells);
    fCells.Reset(fWidth, fHeight);
    const int32 rows = std::min(old.Height(), fCells.Height());
    const int32 columns = std::min(old.Width(), fCells.Width());
    for (int32 row = 0; row < rows; row++) {
        for (int32 column = 0; column < columns; column++)
            fCells.Set(row, column, old.Get(row, column));
    }
}

BitRegion& BitRegion::operator=(const BitRegion& other)
{
    if (this == &other)
        return *this;
    fIsCursor = other.fIsCursor;
    fHotSpot = other.fHotSpot;
    fCellSize = other.fCellSize;
    fShowGrid = other.fShowGrid;
    fWidth = other.fWidth;
    fHeight = other.fHeight;
    // The copy is laid out at offset 0 whatever offset the other plane was drawn at.
    fPitch = fCellSize;
    fOffset = 0;
    fCells = other.fCells;
    return *this;
}

void BitRegion::CopyImage(const BitRegion& other)
{
    if (this == &other || other.fWidth != fWidth || other.fHeight != fHeight)
        return;
    fPitch = other.fPitch;
    fOffset = other.fOffset;
    fCells = other.fCells;
}

void BitRegion::ClearColor()
{
    fCells.MakeBlackAndWhite();
}

GColor BitRegion::GetColor(const long& row, const long& column) const
{
    return GColor(fCells.Get(int32(row), int32(column)));
}

BitRect BitRegion::CellAt(const long& row, const long& column) const
{
    const float left = float(fOffset + fPitch * column);
    const float top = float(fOffset + fPitch * row);
    return BitRect(BRect(left, top, left + float(fPitch) - 1, top + float(fPitch) - 1),
                   GetColor(row, column));
}

bool BitRegion::WhichCell(BPoint& point, long& row, long& column) const
{
    if (!HasCells() || fPitch <= 0)
        return false;
    // Cells tile the grid without gaps, so the cell is found by division rather than by
    // visiting every cell; the inclusive edges put the line at pitch x c into column c.
    const float x = point.x - float(fOffset);
    const float y = point.y - float(fOffset);
    if (x < 0 || y < 0)
        return false;
    const long foundColumn = long(x) / fPitch;
    const long foundRow = long(y) / fPitch;
    if (foundColumn >= fCells.Width() || foundRow >= fCells.Height())
        return false;
    // A point between two pixels (7.5 with a pitch of 8) lies in no cell.
    const BRect rect = CellAt(foundRow, foundColumn).Rect();
    if (!rect.Contains(point))
        return false;
    point.Set(rect.left + (rect.right - rect.left) * 0.5f,
              rect.top + (rect.bottom - rect.top) * 0.5f);
    row = foundRow;
    column = foundColumn;
    return true;
}

BRect BitRegion::RectAt(const BPoint& cell) const
{
    const long column = long(cell.x);
    const long row = long(cell.y);
    const float left = float(fOffset + fPitch * column);
    const float top = float(fOffset + fPitch * row);
    return BRect(left, top, left + float(fPitch), top + float(fPitch));
}

void BitRegion::StoreHotSpot(long column, long row)
{
    // Blocks and messages from files may carry any number; the plane keeps its hot spot inside
    // the grid, so a damaged file can never make it mark or report a cell that does not exist.
    fHotSpot.Set(float(ClampToGrid(column, fCells.Width())),
                 float(ClampToGrid(row, fCells.Height())));
}

short BitRegion::FillCursorHeader(unsigned char* block) const
{
    block[0] = kCursorSize;
    block[1] = 1;
    block[2] = uint8(long(fHotSpot.y));
    block[3] = uint8(long(fHotSpot.x));
    return 4;
}

void BitRegion::FillHeaderFromCursor(const unsigned char* block)
{
    StoreHotSpot(block[3], block[2]);
}

short BitRegion::FillCursor(const short& offset, unsigned char* block) const
{
    const int32 width = fCells.Width();
    const int32 height = fCells.Height();
    const int32 rowBytes = (width + 7) / 8;
    unsigned char* out = block + offset;
    if (fCells.IsBlackAndWhite() && width == kCursorSize) {
        // One bit per cell is already the block's layout.
        memcpy(out, fCells.Bits(), size_t(rowBytes) * size_t(height));
    } else {
        const rgb_color black = black_color;
        for (int32 row = 0; row < height; row++) {
            unsigned char* line = out + row * rowBytes;
            memset(line, 0, size_t(rowBytes));
            for (int32 column = 0; column < width; column++) {
                if (fCells.Get(row, column) == black)
                    line[column >> 3] |= uint8(0x80 >> (column & 7));
            }
        }
    }
    return short(offset + rowBytes * height);
}

void BitRegion::FillFromCursor(const short& offset, const unsigned char* block)
{
    const unsigned char* in = block + offset;
    if (fCells.Width() == kCursorSize && fCells.Height() == kCursorSize) {
        fCells.MakeBlackAndWhite();
        memcpy(fCells.Bits(), in, 2 * kCursorSize);
        return;
    }
    const int32 rows = std::min<int32>(kCursorSize, fCells.Height());
    const int32 columns = std::min<int32>(kCursorSize, fCells.Width());
    for (int32 row = 0; row < rows; row++) {
        for (int32 column = 0; column < columns; column++) {
            const bool set = (in[2 * row + (column >> 3)] >> (7 - (column & 7))) & 1;
            fCells.Set(row, column, set ? black_color : white_color);
        }
    }
}

void BitRegion::FillBitmap(unsigned char* bits) const
{
    const int32 width = fCells.Width();
    if (fCells.IsBlackAndWhite() && width % 8 == 0) {
        ExpandBits(fCells.Bits(), size_t(width / 8) * size_t(fCells.Height()), bits);
        return;
    }
    for (int32 row = 0; row < fCells.Height(); row++) {
        for (int32 column = 0; column < width; column++)
            *bits++ = FoldColor(fCells.Get(row, column));
    }
}

void BitRegion::FillBitmap(const unsigned char* cursorBits, unsigned char* bits)
{
    ExpandBits(cursorBits, 2 * kCursorSize, bits);
}
