// The cursor data block, its message form and its preview form, against a plane pair.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "colors/ColorConstants.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/app/BMessage.h"

namespace {

// Four header bytes, then 32 bytes of image and 32 of mask, at two bytes for each of the 16 rows.
typedef std::array<unsigned char, 68> Block;

// An image and a mask plane of cursor size, with the two directions between them and a block. The
// hot spot travels through the image plane, which also carries the cursor flag.
struct Planes
{
    BitRegion image{8};
    BitRegion mask{8};
    Planes()
    {
        image.SetRegion(16, 16, 0);
        mask.SetRegion(16, 16, 0);
        image.IsCursor(true);
    }
    Block Compose() const
    {
        Block block;
        // A filler that is neither 0 nor a plausible header value, so that a byte the fill calls
        // fail to write shows up in the comparisons.
        block.fill(0xAA);
        // Each call returns the offset where the next part starts, so header, image and mask must
        // be written in this order.
        short index = image.FillCursorHeader(block.data());
        index = image.FillCursor(index, block.data());
        mask.FillCursor(index, block.data());
        return block;
    }
    // The block must hold 68 readable bytes. Reading takes fixed offsets, 4 for the image and 36
    // for the mask, where writing passes an index along.
    void Decompose(const unsigned char* block)
    {
        image.FillHeaderFromCursor(block);
        image.FillFromCursor(4, block);
        mask.FillFromCursor(36, block);
    }
};

TEST(CursorBlock, WhitePlanesGiveAnEmptyBlock)
{
    Planes planes;
    Block block = planes.Compose();
    // The header is size, depth, hot-spot row and hot-spot column.
    EXPECT_EQ(block[0], 16);
    EXPECT_EQ(block[1], 1);
    EXPECT_EQ(block[2], 0);
    EXPECT_EQ(block[3], 0);
    for (int i = 4; i < 68; i++)
        EXPECT_EQ(block[i], 0) << "offset " << i;
}

TEST(CursorBlock, BitPositions)
{
    // A cell sits in byte 4 + 2 * row + column / 8, with the leftmost column in the highest bit.
    // Row 7, column 3 is byte 4 + 14 + 0 = 18 and bit 0x80 >> 3 = 0x10.
    struct Case
    {
        int row, column, offset;
        unsigned char byte;
    } cases[] = {
        {0, 0, 4, 0x80}, {0, 7, 4, 0x01},    {0, 8, 5, 0x80},  {0, 15, 5, 0x01},
        {1, 0, 6, 0x80}, {15, 15, 35, 0x01}, {7, 3, 18, 0x10},
    };
    for (const Case& c : cases) {
        Planes planes;
        planes.image.SetColor(c.row, c.column, black_color, nullptr);
        Block block = planes.Compose();
        // Checking all the plane bytes, not just the expected one, also catches a cell that sets a
        // second bit or spills into the mask.
        for (int i = 4; i < 68; i++) {
            unsigned char expected = i == c.offset ? c.byte : 0;
            EXPECT_EQ(block[i], expected) << "cell " << c.row << "," << c.column << " offset " << i;
        }
        // The mask has the same layout 32 bytes further on, so the same cell gives the same bit
        // there.
        planes.mask.SetColor(c.row, c.column, black_color, nullptr);
        EXPECT_EQ(planes.Compose()[c.offset + 32], c.byte);
    }
}

TEST(CursorBlock, OnlyExactBlackIsASetBit)
{
    const rgb_color almostBlack = {0, 0, 0, 254};
    const rgb_color colors[] = {almostBlack, red_color, dark_grey_color, white_color};
    for (const rgb_color& color : colors) {
        Planes planes;
        planes.image.SetColor(0, 0, color, nullptr);
        planes.image.SetColor(0, 1, black_color, nullptr);
        Block block = planes.Compose();
        // Column 0 holds the colour under test and must stay clear, while the black in column 1
        // sets 0x40.
        EXPECT_EQ(block[4], 0x40);
        // One bit cannot carry a colour, so whatever was not exact black comes back as white after
        // a round trip.
        planes.Decompose(block.data());
        EXPECT_TRUE(planes.image.GetColor(0, 0) == white_color);
        EXPECT_TRUE(planes.image.GetColor(0, 1) == black_color);
    }
}

TEST(CursorBlock, HeaderCarriesTheHotSpotRowFirst)
{
    Planes planes;
    // BPoint is column, then row, while the block stores row, then column. The two values differ
    // so that a swap cannot go unnoticed.
    planes.image.HotSpot(BPoint(2, 14), nullptr);
    Block block = planes.Compose();
    EXPECT_EQ(block[2], 14);
    EXPECT_EQ(block[3], 2);

    Planes back;
    back.Decompose(block.data());
    EXPECT_EQ(back.image.HotSpot(), BPoint(2, 14));
}

TEST(CursorBlock, FillCursorReturnsTheNextOffset)
{
    Planes planes;
    unsigned char block[68];
    EXPECT_EQ(planes.image.FillCursorHeader(block), 4);
    EXPECT_EQ(planes.image.FillCursor(4, block), 36);
    EXPECT_EQ(planes.mask.FillCursor(36, block), 68);
}

// A damaged file may carry any hot-spot bytes; the plane never holds a hot spot off the grid.
TEST(CursorBlock, HotSpotBytesPastTheGridAreClamped)
{
    // Row and column are limited to 15 separately: bytes 16 and 3 become y = 15 and x = 3, and the
    // valid one is kept.
    struct Case
    {
        unsigned char row, column;
        float x, y;
    } cases[] = {{15, 15, 15, 15}, {16, 3, 3, 15}, {3, 16, 15, 3}, {255, 200, 15, 15}};
    for (const Case& c : cases) {
        Planes planes;
        // The remaining 64 bytes are zero-initialised, so both planes read as white and the hot
        // spot is all that varies.
        unsigned char block[68] = {16, 1, c.row, c.column};
        planes.Decompose(block);
        EXPECT_EQ(planes.image.HotSpot(), BPoint(c.x, c.y)) << int(c.row) << "," << int(c.column);
    }
}

// A built-in block beside its drawing, with one string for each row and one character for each
// column.
struct Picture
{
    const char* name;
    const unsigned char* block;
    const char* rows[16];
};

const Picture kPictures[] = {
    {"Spinwheel0",
     Spinwheel0.Data(),
     {".....#####......", "...#####oo##....", "..######oooo#...", ".#######ooooo#..",
      ".#######ooooo#..", "########oooooo#.", "########oooooo#.", "###############.",
      "#oooooo########.", "#oooooo########.", ".#ooooo#######..", ".#ooooo#######..",
      "..#oooo######...", "...##oo#####....", ".....#####......", "................"}},
    {"Spinwheel45",
     Spinwheel45.Data(),
     {".....#####......", "...#########....", "..###########...", ".#o#########o#..",
      ".#oo#######oo#..", "#oooo#####oooo#.", "#ooooo###ooooo#.", "#oooooo#oooooo#.",
      "#ooooo###ooooo#.", "#oooo#####oooo#.", ".#oo#######oo#..", ".#o#########o#..",
      "..###########...", "...#########....", ".....#####......", "................"}},
    {"Spinwheel90",
     Spinwheel90.Data(),
     {".....#####......", "...##oo#####....", "..#oooo######...", ".#ooooo#######..",
      ".#ooooo#######..", "#oooooo########.", "#oooooo########.", "###############.",
      "########oooooo#.", "########oooooo#.", ".#######ooooo#..", ".#######ooooo#..",
      "..######oooo#...", "...#####oo##....", ".....#####......", "................"}},
    {"Spinwheel135",
     Spinwheel135.Data(),
     {".....#####......", "...##ooooo##....", "..#ooooooooo#...", ".###ooooooo###..",
      ".####ooooo####..", "######ooo######.", "#######o#######.", "###############.",
      "#######o#######.", "######ooo######.", ".####ooooo####..", ".###ooooooo###..",
      "..#ooooooooo#...", "...##ooooo##....", ".....#####......", "................"}},
    {"HotSpotCursor",
     HotSpotCursor.Data(),
     {"................", "......o#o.......", "......o#o.......", "......o#o.......",
      "...oooo#oooo....", "...o#######o....", "...o#.....#o....", "oooo#.....#oooo.",
      "#####.....#####.", "oooo#.....#oooo.", "...o#.....#o....", "...o#######o....",
      "...oooo#oooo....", "......o#o.......", "......o#o.......", "......o#o......."}},
    {"PencilCursor",
     PencilCursor.Data(),
     {"................", "................", "...........###..", "..........##oo#.",
      ".........#o#oo#.", "........#oo###..", ".......#oo#o#...", "......#oo#o#....",
      ".....#oo#o#.....", "....#oo#o#......", "....#o#o#.......", "...###o#........",
      "...####.........", "..####..........", ".o##............", ".oo............."}},
};

// The built-in blocks hold exactly the pictures they were drawn from ('#' image and mask,
// 'o' mask only, '.' neither), and survive a trip through a pair of planes byte for byte.
TEST(CursorBlock, BuiltInBlocksMatchTheirPictures)
{
    for (const Picture& picture : kPictures) {
        Planes planes;
        planes.Decompose(picture.block);
        for (int row = 0; row < 16; row++) {
            std::string drawn;
            for (int column = 0; column < 16; column++) {
                bool image = planes.image.GetColor(row, column) == black_color;
                bool mask = planes.mask.GetColor(row, column) == black_color;
                // An image cell outside the mask is drawn as '!'. No picture contains that
                // character, so such a cell in a built-in block makes its row fail.
                drawn += image ? (mask ? '#' : '!') : (mask ? 'o' : '.');
            }
            EXPECT_EQ(drawn, picture.rows[row]) << picture.name << " row " << row;
        }
        // Composed from the planes alone, so the comparison also covers the header, whose hot spot
        // had to pass through the image plane.
        Block again = planes.Compose();
        EXPECT_EQ(memcmp(again.data(), picture.block, 68), 0) << picture.name;
    }
    // Checked on the raw bytes, row first: the pencil's hot spot is row 14, column 2, at the lower
    // left where its tip is drawn.
    EXPECT_EQ(PencilCursor.Data()[2], 14);
    EXPECT_EQ(PencilCursor.Data()[3], 2);
    EXPECT_EQ(HotSpotCursor.Data()[2], 8);
    EXPECT_EQ(HotSpotCursor.Data()[3], 7);
}

TEST(CursorMessage, RoundTripThroughTheMessageForm)
{
    Planes planes;
    planes.Decompose(PencilCursor.Data());
    // The message form keeps the header under four names and each plane under a name of its own,
    // so unlike the block it has no offsets to pass along.
    BMessage message(2000);
    planes.image.FillCursorHeader(message);
    planes.image.FillCursor("image", message);
    planes.mask.FillCursor("mask", message);

    // Start values that differ from the expected ones, so a find call that leaves its output alone
    // cannot look like a success.
    int8 size = 0, depth = 0;
    int32 hotY = -1, hotX = -1;
    EXPECT_EQ(message.FindInt8("size", &size), B_OK);
    EXPECT_EQ(message.FindInt8("depth", &depth), B_OK);
    EXPECT_EQ(message.FindInt32("hot_y", &hotY), B_OK);
    EXPECT_EQ(message.FindInt32("hot_x", &hotX), B_OK);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(hotY, 14);
    EXPECT_EQ(hotX, 2);

    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("image", &type, &count), B_OK);
    // The message holds one int8 for each cell, 16 * 16 = 256, where the block packs eight cells
    // into a byte.
    EXPECT_EQ(count, 256);
    ASSERT_EQ(message.GetInfo("mask", &type, &count), B_OK);
    EXPECT_EQ(count, 256);
    int8 first = -1;
    // Row 2, column 11 is the first black image cell of the pencil.
    EXPECT_EQ(message.FindInt8("image", 2 * 16 + 11, &first), B_OK);
    // Entries run row by row, so this one has index 2 * 16 + 11 = 43, and black is stored as 1.
    EXPECT_EQ(first, 1);

    // Fresh planes start white with the hot spot at (0, 0), so whatever matches the pencil
    // afterwards must have come out of the message.
    Planes back;
    back.image.FillHeaderFromCursor(message);
    back.image.FillFromCursor("image", message);
    back.mask.FillFromCursor("mask", message);
    Block block = back.Compose();
    EXPECT_EQ(memcmp(block.data(), PencilCursor.Data(), 68), 0);
}

TEST(CursorMessage, MissingEntriesReadWhiteAndKeepTheHotSpot)
{
    Planes planes;
    // Loads black cells and the hot spot (7, 7) first, so that the test can tell what an empty
    // message overwrites from what it leaves alone.
    planes.Decompose(Spinwheel0.Data());
    BMessage empty(2000);
    planes.image.FillHeaderFromCursor(empty);
    planes.image.FillFromCursor("image", empty);
    EXPECT_EQ(planes.image.HotSpot(), BPoint(7, 7));
    for (int row = 0; row < 16; row++)
        for (int column = 0; column < 16; column++)
            EXPECT_TRUE(planes.image.GetColor(row, column) == white_color);
}

TEST(CursorPreview, FoldsEachCellIntoOneByte)
{
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    plane.SetColor(0, 1, black_color, nullptr);
    // One byte for each cell, row by row, so cell (row, column) is at 16 * row + column.
    unsigned char bits[256];
    plane.FillBitmap(bits);
    EXPECT_EQ(bits[0], 255);
    EXPECT_EQ(bits[1], 0);
    EXPECT_EQ(bits[2], 255);
    EXPECT_EQ(bits[255], 255);

    // Other colours fold as ((blue << 4) | (green << 2) | red) in eight bits.
    plane.SetColor(15, 15, red_color, nullptr);
    plane.SetColor(15, 14, dark_blue_color, nullptr);
    plane.FillBitmap(bits);
    // Full red already fills all eight bits, so it folds to 255, the same value as white. The
    // preview does not keep all colours apart.
    EXPECT_EQ(bits[255], 255);
    // Shifted, blue is 0xBF0 and green 0x1C4. Combined with red 0x4D they give 0xBFD, and the cast
    // keeps the low byte, 0xFD or 253.
    EXPECT_EQ(bits[254], uint8((191 << 4) | (113 << 2) | 77));
    EXPECT_EQ(bits[1], 0);
}

} // namespace
