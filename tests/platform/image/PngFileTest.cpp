// PNG files as libpng itself reads them back: the colour type, the size and every pixel of each
// colour space, with and without alpha, and the errors of a file that cannot be written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "../../document/TempFolder.h"
#include "platform/image/PngFile.h"
#include "platform/interface/BBitmap.h"

namespace {

// A picture as libpng reads it: its own format and size, and its pixels as 8-bit channels.
struct ReadBack
{
    // Stays false until every step in Read has worked, so a file that opens but fails to decode is
    // told apart from a good one.
    bool read = false;
    png_uint_32 format = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<uint8> pixels;
};

// The format that libpng finds in the file is kept and not set to another before the pixels are
// read, so libpng converts nothing. The format and the channel count therefore show what was
// really written.
ReadBack Read(const std::string& path)
{
    ReadBack result;
    png_image image;
    // libpng's simplified reader needs a cleared structure with its version set before the first
    // call, and refuses the image otherwise.
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return result;
    result.format = image.format;
    result.width = image.width;
    result.height = image.height;
    // The size follows the file's own format: three by two pixels take 18 bytes as RGB and 24 as
    // RGBA.
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without padding, which lets the test index pixels by
    // channel count alone.
    result.read = png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return result;
}

// Three by two pixels of one space, and the RGBA that each should come out as.
struct SpaceCase
{
    const char* name;
    color_space space;
    // For the 32-bit spaces this is the whole pixel. For the 8-bit ones only the low byte is
    // stored.
    uint32 stored[6];
    // The fourth value is compared only when the file is written with alpha.
    uint8 expected[6][4];
};

// In rgba32, 0x40102030 splits into alpha 64, red 16, green 32 and blue 48. The blue of 0x000000FF
// must survive its alpha of 0, so colours are neither premultiplied nor cleared.
const SpaceCase kSpaces[] = {
    {"rgb32, its top byte unused",
     B_RGB32,
     {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x12000000u, 0xFFFFFFFFu, 0x00808080u},
     {{255, 0, 0, 255},
      {0, 255, 0, 255},
      {0, 0, 255, 255},
      {0, 0, 0, 255},
      {255, 255, 255, 255},
      {128, 128, 128, 255}}},
    {"rgba32, its alpha kept",
     B_RGBA32,
     {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0x00000000u, 0x40102030u, 0xFFFFFFFFu},
     {{255, 0, 0, 255},
      {0, 255, 0, 128},
      {0, 0, 255, 0},
      {0, 0, 0, 0},
      {16, 32, 48, 64},
      {255, 255, 255, 255}}},
    {"cmap8, through the palette",
     B_CMAP8,
     {0, 215, 180, 30, 5, B_TRANSPARENT_MAGIC_CMAP8},
     {{0, 0, 0, 255},
      {255, 255, 255, 255},
      {255, 0, 0, 255},
      {0, 255, 0, 255},
      {0, 0, 255, 255},
      {255, 255, 255, 255}}},
    {"gray8, as greys",
     B_GRAY8,
     {0, 255, 1, 128, 200, 77},
     {{0, 0, 0, 255},
      {255, 255, 255, 255},
      {1, 1, 1, 255},
      {128, 128, 128, 255},
      {200, 200, 200, 255},
      {77, 77, 77, 255}}},
};

// Entry i goes to row i / 3, column i % 3, so entry 4 is the middle of the second row. Rows are
// stepped by BytesPerRow, as a row may be longer than its three pixels.
void Fill(BBitmap& bitmap, const SpaceCase& c)
{
    uint8* bits = static_cast<uint8*>(bitmap.Bits());
    for (int i = 0; i < 6; i++) {
        uint8* row = bits + size_t(i / 3) * size_t(bitmap.BytesPerRow());
        if (bitmap.ColorSpace() == B_RGB32 || bitmap.ColorSpace() == B_RGBA32)
            memcpy(row + (i % 3) * 4, &c.stored[i], 4);
        else
            row[i % 3] = uint8(c.stored[i]);
    }
}

TEST(PngFile, EverySpaceReadsBackAsItsColoursWithAndWithoutAlpha)
{
    TempFolder folder;
    for (const SpaceCase& c : kSpaces) {
        // BRect edges are inclusive, so 0 to 2 by 0 to 1 makes three by two pixels.
        BBitmap bitmap(BRect(0, 0, 2, 1), c.space);
        ASSERT_EQ(B_OK, bitmap.InitCheck()) << c.name;
        Fill(bitmap, c);
        for (bool alpha : {false, true}) {
            // Both rounds use one path, so the RGBA file also has to replace the RGB one
            // completely.
            const std::string path = folder.Join("picture.png");
            ASSERT_EQ(B_OK, write_png(bitmap, path.c_str(), alpha)) << c.name;
            const ReadBack back = Read(path);
            ASSERT_TRUE(back.read) << c.name;
            // Colour type 2 (RGB) or 6 (RGBA), 8 bits a channel, no palette.
            EXPECT_EQ(alpha ? png_uint_32(PNG_FORMAT_RGBA) : png_uint_32(PNG_FORMAT_RGB),
                      back.format)
                << c.name;
            EXPECT_EQ(3u, back.width) << c.name;
            EXPECT_EQ(2u, back.height) << c.name;
            const size_t channels = alpha ? 4 : 3;
            // This has to stop the test on a mismatch, since the slices below would otherwise run
            // past the end of the pixels.
            ASSERT_EQ(6 * channels, back.pixels.size()) << c.name;
            for (size_t i = 0; i < 6; i++) {
                const std::vector<uint8> got(back.pixels.begin() + long(i * channels),
                                             back.pixels.begin() + long((i + 1) * channels));
                // Without alpha only the first three values count: 0x40102030 must come out as 16,
                // 32, 48, not blended with any background.
                const std::vector<uint8> want(c.expected[i], c.expected[i] + channels);
                EXPECT_EQ(want, got) << c.name << ", pixel " << i << (alpha ? ", RGBA" : ", RGB");
            }
        }
    }
}

TEST(PngFile, AFileThatCannotBeWrittenSaysWhy)
{
    TempFolder folder;
    // A small picture fails as the last bytes are flushed, a large and noisy one while libpng
    // is still writing.
    BBitmap small(BRect(0, 0, 3, 3), B_RGB32);
    BBitmap large(BRect(0, 0, 511, 511), B_RGB32);
    uint32* bits = static_cast<uint32*>(large.Bits());
    uint32 noise = 1;
    for (int32 i = 0; i < 512 * 512; i++) {
        // The product wraps at 32 bits, which unsigned arithmetic allows. The shift drops the low
        // bits, which repeat soonest in such a sequence, and leaves the unused top byte zero. Such
        // noise hardly compresses, so the file stays large.
        noise = noise * 1664525u + 1013904223u;
        bits[i] = noise >> 8;
    }
    struct Case
    {
        const char* name;
        const BBitmap* bitmap;
        std::string path;
        status_t expected;
    };
    // /dev/full can be opened, but each write to it fails with ENOSPC. The two device cases
    // therefore test errors that come after a successful open, and the first case tests the open
    // itself.
    const Case cases[] = {
        {"a missing folder", &small, folder.Join("missing/picture.png"), B_ENTRY_NOT_FOUND},
        {"a full device, small", &small, "/dev/full", status_from_errno(ENOSPC)},
        {"a full device, large", &large, "/dev/full", status_from_errno(ENOSPC)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, write_png(*c.bitmap, c.path.c_str())) << c.name;
}

TEST(PngFile, ABitmapWithoutPixelsIsRefusedAndNothingIsWritten)
{
    TempFolder folder;
    const std::string path = folder.Join("picture.png");
    BBitmap none(BRect(0, 0, 3, 3), B_RGB24);
    // The case needs a bitmap that failed to initialise. Were B_RGB24 ever accepted here, the
    // checks below would test something else, so the test stops.
    ASSERT_NE(B_OK, none.InitCheck());
    EXPECT_EQ(B_BAD_VALUE, write_png(none, path.c_str()));
    EXPECT_TRUE(TempFolder::ReadFile(path).empty());
    // With a usable bitmap, the null path is the only reason left for B_BAD_VALUE.
    BBitmap good(BRect(0, 0, 3, 3), B_RGB32);
    EXPECT_EQ(B_BAD_VALUE, write_png(good, nullptr));
}

} // namespace
