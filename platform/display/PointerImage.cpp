// Magnifying a cursor block for the screen, pixel by pixel.
#include "platform/display/PointerImage.h"

#include <algorithm>

namespace {

// Builds a larger one-bit image and mask from a 16 x 16 cursor block and answers questions about
// single pixels of the result. scale_pointer walks the target pixels and looks up the source cell
// of each; Shows and IsBlack check the range before bit_at, which checks nothing itself.
bool bit_at(const std::vector<uint8>& bits, int32 bytesPerRow, int32 x, int32 y)
{
    return (bits[size_t(y) * size_t(bytesPerRow) + size_t(x / 8)] & (0x80 >> (x % 8))) != 0;
}

} // namespace

bool PointerImage::Shows(int32 x, int32 y) const
{
    return x >= 0 && y >= 0 && x < width && y < height && bit_at(mask, BytesPerRow(), x, y);
}

bool PointerImage::IsBlack(int32 x, int32 y) const
{
    return x >= 0 && y >= 0 && x < width && y < height && bit_at(image, BytesPerRow(), x, y);
}

PointerImage scale_pointer(const uint8* block, int32 scale)
{
    PointerImage pointer;
    if (block == nullptr || block[0] != 16 || block[1] != 1)
        return pointer;
    // A scale of zero would divide by zero below, so anything under 1 counts as 1.
    scale = std::max(scale, int32(1));
    const uint8* image = block + 4;
    // The image is 16 rows of 2 bytes, 32 in all, after the 4 header bytes.
    const uint8* mask = block + 36;
    pointer.width = 16 * scale;
    pointer.height = 16 * scale;
    // A hot spot outside the grid is held to its edge.
    pointer.hotX = std::min(int32(block[3]), int32(15)) * scale;
    pointer.hotY = std::min(int32(block[2]), int32(15)) * scale;
    const int32 bytesPerRow = pointer.BytesPerRow();
    pointer.image.assign(size_t(bytesPerRow) * size_t(pointer.height), 0);
    pointer.mask.assign(size_t(bytesPerRow) * size_t(pointer.height), 0);
    for (int32 y = 0; y < pointer.height; y++) {
        const int32 row = y / scale;
        for (int32 x = 0; x < pointer.width; x++) {
            const int32 column = x / scale;
            const uint8 bit = uint8(0x80 >> (column % 8));
            const bool masked = (mask[row * 2 + column / 8] & bit) != 0;
            if (!masked)
                continue;
            // At scale 3, pixel (10, 4) comes from column 3, row 1, so source byte 2, bit 0x10.
            // Rows are 6 bytes, so it lands in byte 4 * 6 + 1 = 25, bit 0x20.
            const size_t at = size_t(y) * size_t(bytesPerRow) + size_t(x / 8);
            const uint8 target = uint8(0x80 >> (x % 8));
            pointer.mask[at] |= target;
            if ((image[row * 2 + column / 8] & bit) != 0)
                pointer.image[at] |= target;
        }
    }
    return pointer;
}
