// Cursors for the format tests: a lopsided one that shows black, white and transparent cells,
// so that a mirror, a turn, a shift or a swapped colour is seen, with the hot spot anywhere.
#pragma once

#include <string>
#include <vector>

#include "formats/FileCursor.h"
#include "model/CursorBlock.h"
#include "model/CursorPlane.h"

namespace samples {

// An arrow-like shape: a black outline with a white inside, transparent elsewhere, and a
// single black cell at 14, 1 to tell left from right and top from bottom.
inline CursorBlock Arrow(int32 hotX, int32 hotY)
{
    CursorPlane image;
    CursorPlane mask;
    for (int32 row = 0; row < 12; row++) {
        for (int32 column = 0; column <= row && column < 9; column++) {
            mask.Bit(row, column, true);
            const bool edge = column == 0 || column == row || row == 11;
            image.Bit(row, column, edge);
        }
    }
    mask.Bit(1, 14, true);
    image.Bit(1, 14, true);
    mask.Bit(15, 15, true);
    CursorBlock block;
    block.Image(image);
    block.Mask(mask);
    block.HotSpot(BPoint(float(hotX), float(hotY)));
    return block;
}

// A cursor whose cells follow the seed, for animations whose frames must differ.
inline CursorBlock Pattern(int seed, int32 hotX = 0, int32 hotY = 0)
{
    CursorPlane image;
    CursorPlane mask;
    for (int32 row = 0; row < 16; row++) {
        for (int32 column = 0; column < 16; column++) {
            const int value = (row * 7 + column * 3 + seed * 5) % 11;
            mask.Bit(row, column, value < 8);
            image.Bit(row, column, value < 4);
        }
    }
    CursorBlock block;
    block.Image(image);
    block.Mask(mask);
    block.HotSpot(BPoint(float(hotX), float(hotY)));
    return block;
}

inline FileCursor Named(const std::string& name, const CursorBlock& block)
{
    FileCursor cursor;
    cursor.name = name;
    cursor.block = block;
    return cursor;
}

// The block as the model keeps it after a round trip: the same bytes, since every sample's
// hot spot lies inside the grid and its image bits only where the mask is set.
inline std::string Picture(const CursorBlock& block)
{
    std::string text;
    const CursorPlane image = block.Image();
    const CursorPlane mask = block.Mask();
    for (int32 row = 0; row < 16; row++) {
        for (int32 column = 0; column < 16; column++)
            text += !mask.Bit(row, column) ? '.' : (image.Bit(row, column) ? '#' : 'o');
        text += '\n';
    }
    return text;
}

} // namespace samples
