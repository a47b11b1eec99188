// Compact storage of cell colours.
#include "model/CellStore.h"

#include "platform/support/Debug.h"

#include <cstring>

namespace {

// Stores one palette index per cell, starting at one bit and moving to 8 or 16 bits when the
// colours need it. Set asks PaletteIndex for a colour's index; when the palette is full, Compact
// drops unused entries and, if none can go, Widen moves the cells to a wider layout. Index 0 is
// white at every width, so zeroed memory is a white plane.
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};

int32 StrideFor(int32 width, int32 bits)
{
    // One-bit rows round up to whole bytes: a width of 17 takes 3 bytes, against 17 at 8 bits and
    // 34 at 16.
    return bits == 1 ? (width + 7) / 8 : width * (bits / 8);
}

const rgb_color kBlackAndWhite[2] = {kWhite, kBlack};

} // namespace

CellStore::CellStore(const CellStore& other)
{
    *this = other;
}

CellStore& CellStore::operator=(const CellStore& other)
{
    if (this == &other)
        return *this;
    fWidth = other.fWidth;
    fHeight = other.fHeight;
    fBitsPerCell = other.fBitsPerCell;
    fStride = other.fStride;
    fPalette = other.fPalette;
    // Allocation comes before the copy because it decides whether Cells() points at fInline or
    // fHeap.
    AllocateCells(other.fCellBytes);
    memcpy(Cells(), other.Cells(), fCellBytes);
    return *this;
}

void CellStore::AllocateCells(size_t bytes)
{
    fCellBytes = bytes;
    if (bytes <= kInlineBytes) {
        // Cells() picks fInline only while fHeap is empty, so the vector must be emptied here; the
        // swap also gives its memory back.
        std::vector<uint8>().swap(fHeap);
        memset(fInline, 0, sizeof(fInline));
    } else {
        fHeap.assign(bytes, 0);
    }
}

rgb_color CellStore::ColorAt(uint32 index) const
{
    // An empty palette occurs only at one bit per cell, so the index here is 0 or 1.
    return fPalette.empty() ? kBlackAndWhite[index] : fPalette[index];
}

void CellStore::Reset(int32 width, int32 height)
{
    fWidth = width > 0 ? width : 0;
    fHeight = height > 0 ? height : 0;
    fBitsPerCell = 1;
    fStride = StrideFor(fWidth, 1);
    fPalette.clear();
    AllocateCells(size_t(fStride) * size_t(fHeight));
}

bool CellStore::IsBlackAndWhite() const
{
    return fBitsPerCell == 1 && fPalette.empty();
}

void CellStore::MakeBlackAndWhite()
{
    Reset(fWidth, fHeight);
}

uint32 CellStore::Index(int32 row, int32 column) const
{
    ALWAYS_ASSERT(row >= 0 && row < fHeight && column >= 0 && column < fWidth,
                  "a cell access must lie inside the plane");
    const uint8* line = Cells() + size_t(row) * size_t(fStride);
    switch (fBitsPerCell) {
    case 1:
        // Column 10, for example, is bit 5 of byte 1, counting from the least significant bit.
        return (line[column >> 3] >> (7 - (column & 7))) & 1;
    case 8:
        return line[column];
    default: {
        uint16 index;
        memcpy(&index, line + 2 * column, sizeof(index));
        return index;
    }
    }
}

void CellStore::SetIndex(int32 row, int32 column, uint32 index)
{
    uint8* line = Cells() + size_t(row) * size_t(fStride);
    switch (fBitsPerCell) {
    case 1: {
        uint8 bit = uint8(0x80 >> (column & 7));
        if (index != 0)
            line[column >> 3] |= bit;
        else
            line[column >> 3] &= uint8(~bit);
        break;
    }
    case 8:
        line[column] = uint8(index);
        break;
    default: {
        uint16 value = uint16(index);
        memcpy(line + 2 * column, &value, sizeof(value));
        break;
    }
    }
}

void CellStore::Set(int32 row, int32 column, const rgb_color& color)
{
    // Finding the index may compact or widen the store, so it finishes before SetIndex works out
    // the cell's address.
    SetIndex(row, column, PaletteIndex(color, row, column));
}

// Finds the colour in the palette or makes room for it. The cell about to be overwritten does
// not keep its old colour alive when the palette is compacted.
uint32 CellStore::PaletteIndex(const rgb_color& color, int32 row, int32 column)
{
    if (fPalette.empty()) {
        if (color == kWhite)
            return 0;
        if (color == kBlack)
            return 1;
        // The first other colour makes the implied palette explicit, with white and black at their
        // old indices so that existing cells keep their meaning.
        fPalette.assign(kBlackAndWhite, kBlackAndWhite + 2);
    }
    for (size_t i = 0; i < fPalette.size(); i++) {
        if (fPalette[i] == color)
            return uint32(i);
    }
    const size_t capacity = size_t(1) << fBitsPerCell;
    if (fPalette.size() >= capacity) {
        // Parking the cell at index 0 releases its old colour if no other cell uses it. When the
        // only black cell of a white plane is painted red, black is dropped, red takes index 1 and
        // the store stays at one bit.
        SetIndex(row, column, 0);
        Compact();
        if (fPalette.size() >= capacity)
            Widen(fBitsPerCell == 1 ? 8 : 16);
    }
    ALWAYS_ASSERT(fPalette.size() < (size_t(1) << fBitsPerCell),
                  "a plane holds at most 65,536 distinct colours");
    fPalette.push_back(color);
    return uint32(fPalette.size() - 1);
}

// Drops the palette entries that no cell uses any more.
void CellStore::Compact()
{
    if (fPalette.empty())
        return;
    std::vector<uint32> used(fPalette.size(), 0);
    for (int32 row = 0; row < fHeight; row++)
        for (int32 column = 0; column < fWidth; column++)
            used[Index(row, column)] = 1;
    std::vector<uint32> remap(fPalette.size(), 0);
    std::vector<rgb_color> kept;
    for (size_t i = 0; i < fPalette.size(); i++) {
        // Entry 0 stays even when no cell uses it, so that zero goes on meaning white.
        if (used[i] || i == 0) {
            remap[i] = uint32(kept.size());
            kept.push_back(fPalette[i]);
        }
    }
    if (kept.size() == fPalette.size())
        return;
    // If entries 0, 2 and 3 of four are kept, index 2 becomes 1 and 3 becomes 2; indices never
    // grow, so they still fit the cell width.
    for (int32 row = 0; row < fHeight; row++)
        for (int32 column = 0; column < fWidth; column++)
            SetIndex(row, column, remap[Index(row, column)]);
    fPalette.swap(kept);
    if (fBitsPerCell == 1 && fPalette.size() == 2 && fPalette[0] == kWhite && fPalette[1] == kBlack)
        fPalette.clear();
}

void CellStore::Widen(int32 bits)
{
    CellStore wider;
    wider.fWidth = fWidth;
    wider.fHeight = fHeight;
    wider.fBitsPerCell = bits;
    wider.fStride = StrideFor(fWidth, bits);
    wider.AllocateCells(size_t(wider.fStride) * size_t(fHeight));
    // Indices are copied rather than colours, which lets the palette move over unchanged.
    for (int32 row = 0; row < fHeight; row++)
        for (int32 column = 0; column < fWidth; column++)
            wider.SetIndex(row, column, Index(row, column));
    wider.fPalette.swap(fPalette);
    *this = wider;
}
