// The colours of a plane's cells, stored compactly: a small palette of the colours in use and
// one index per cell, packed at one bit per cell while the plane holds only black and white.
// A black-and-white cursor plane (16 x 16, 32 bytes) lives inside the object, with no heap.
#pragma once

#include <vector>

#include "platform/support/rgb_color.h"

class CellStore
{
public:
    CellStore() = default;
    CellStore(const CellStore& other);
    CellStore& operator=(const CellStore& other);

    // Gives the store a new shape with every cell white; the palette becomes white and black.
    void Reset(int32 width, int32 height);

    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }

    rgb_color Get(int32 row, int32 column) const { return ColorAt(Index(row, column)); }
    void Set(int32 row, int32 column, const rgb_color& color);

    // Whether the cells are kept as one bit each, 1 standing for black and 0 for white, in rows
    // of (width + 7) / 8 bytes with the leftmost column in the most significant bit: the layout
    // of the bit areas of the cursor data block.
    bool IsBlackAndWhite() const;
    const uint8* Bits() const { return Cells(); }
    uint8* Bits() { return Cells(); }

    // Turns a store of any depth back into the one-bit form; every cell becomes white.
    void MakeBlackAndWhite();

private:
    static const size_t kInlineBytes = 32;

    uint8* Cells() { return fHeap.empty() ? fInline : fHeap.data(); }
    const uint8* Cells() const { return fHeap.empty() ? fInline : fHeap.data(); }
    rgb_color ColorAt(uint32 index) const;
    void AllocateCells(size_t bytes);
    uint32 Index(int32 row, int32 column) const;
    void SetIndex(int32 row, int32 column, uint32 index);
    uint32 PaletteIndex(const rgb_color& color, int32 row, int32 column);
    void Compact();
    void Widen(int32 bits);

    int32 fWidth = 0;
    int32 fHeight = 0;
    int32 fBitsPerCell = 1;
    int32 fStride = 0;
    // Empty while the palette is white (0) and black (1), the only colours of most planes.
    std::vector<rgb_color> fPalette;
    size_t fCellBytes = 0;
    uint8 fInline[kInlineBytes] = {};
    std::vector<uint8> fHeap;
};
