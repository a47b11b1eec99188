// XBM bitmaps: C source holding NAME_width, NAME_height, optional NAME_x_hot and NAME_y_hot,
// and NAME_bits, a byte array of rows padded to whole bytes, the leftmost pixel of each byte
// in its least significant bit (X11's order). A cursor is two of them: the image and its mask.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/CursorImage.h"
#include "platform/support/SupportDefs.h"

class XbmCodec
{
public:
    struct Bitmap
    {
        uint32 width = 0;
        uint32 height = 0;
        // -1 where the file gives no hot spot.
        int32 hotX = -1;
        int32 hotY = -1;
        // One byte per pixel, 1 where the bit is set.
        std::vector<uint8> bits;
    };

    // Parses the text of an XBM file: the defines in any order, C comments anywhere, "char",
    // "unsigned char" or X10's "short" arrays. Refuses a size above CursorImage::kMaxSize, an
    // array of the wrong length, and anything it cannot read, saying where.
    static status_t Parse(const void* text, size_t length, Bitmap& bitmap, std::string& error);
    // The XBM text of a bitmap under a C identifier.
    static std::string Format(const Bitmap& bitmap, const std::string& name);

    // The cursor of an image bitmap and its mask (null for none: the image is its mask): where
    // the mask is set black for a set image bit, white for a clear one; elsewhere transparent.
    static status_t Combine(const Bitmap& image, const Bitmap* mask, CursorImage& cursor,
                            std::string& error);
    // The image bitmap (set where the pixel is black) and the mask (set where it shows).
    static void Split(const CursorImage& cursor, Bitmap& image, Bitmap& mask);
};
