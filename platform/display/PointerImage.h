// The pointer as the screen shows it: a cursor block magnified to the interface scale.
#pragma once

#include <vector>

#include "platform/support/SupportDefs.h"

// Rows of (width + 7) / 8 bytes, most significant bit leftmost. Where the mask is set the pixel
// is black for an image bit and white without one; elsewhere it is transparent, and the image
// holds no bit there.
struct PointerImage
{
    int32 width = 0;
    int32 height = 0;
    int32 hotX = 0;
    int32 hotY = 0;
    std::vector<uint8> image;
    std::vector<uint8> mask;

    int32 BytesPerRow() const { return (width + 7) / 8; }
    // Whether the mask is set at the pixel, and whether it is black (image bit set).
    bool Shows(int32 x, int32 y) const;
    bool IsBlack(int32 x, int32 y) const;
};

// The 68-byte block (size 16, depth 1, hot spot row and column, image rows, mask rows) with
// each of its pixels a scale x scale block and its hot spot at the top left pixel of its cell's
// block. A block of another size or depth gives an empty image.
PointerImage scale_pointer(const uint8* block, int32 scale);
