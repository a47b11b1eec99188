// Reading pixels by colour space: what each space's bytes mean as 0xAARRGGBB, the transparent
// index of a colour-mapped bitmap, and the pixel sizes that bitmaps are laid out by.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/PixelReader.h"

namespace {

TEST(PixelReader, EachSpaceReadsAsOpaqueColourButRgba32)
{
    // Index 180 is the colour cube's pure red (36 x 5 + 6 x 0 + 0).
    const uint32 redPixel = 0xFFFF0000u;
    struct Case
    {
        const char* name;
        color_space space;
        bool transparentIndex;
        uint32 stored;
        uint32 expected;
    };
    const Case cases[] = {
        {"rgb32 ignores its top byte", B_RGB32, false, 0x00123456u, 0xFF123456u},
        {"rgba32 keeps its alpha", B_RGBA32, false, 0x80123456u, 0x80123456u},
        {"gray8 is a grey", B_GRAY8, false, 0x40, 0xFF404040u},
        {"cmap8 goes through the palette", B_CMAP8, false, 180, redPixel},
        {"cmap8 transparent under copy is white", B_CMAP8, false, B_TRANSPARENT_MAGIC_CMAP8,
         0xFFFFFFFFu},
        {"cmap8 transparent under over is clear", B_CMAP8, true, B_TRANSPARENT_MAGIC_CMAP8, 0},
        {"cmap8 other indices stay opaque", B_CMAP8, true, 180, redPixel},
    };
    for (const Case& c : cases) {
        // The pixel sits at column 1, after a neighbour that must not be read instead.
        uint8 row[8];
        memset(row, 0xEE, sizeof(row));
        const int32 size = color_space_bytes_per_pixel(c.space);
        if (size == 4)
            memcpy(row + 4, &c.stored, 4);
        else
            row[1] = uint8(c.stored);
        const PixelReader reader(c.space, c.transparentIndex);
        EXPECT_TRUE(reader.IsValid()) << c.name;
        EXPECT_EQ(c.expected, reader.Read(row, 1)) << c.name;
    }
}

TEST(PixelReader, OnlyBitmapSpacesHaveAPixelSize)
{
    struct Case
    {
        color_space space;
        int32 bytes;
    };
    const Case cases[] = {
        {B_RGB32, 4}, {B_RGBA32, 4}, {B_CMAP8, 1}, {B_GRAY8, 1}, {B_NO_COLOR_SPACE, 0},
        {B_RGB24, 0}, {B_RGB16, 0},  {B_RGB15, 0}, {B_GRAY1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, color_space_bytes_per_pixel(c.space)) << c.space;
        EXPECT_EQ(c.bytes != 0, PixelReader(c.space).IsValid()) << c.space;
    }
}

} // namespace
