// The cursor block as a value: its header and planes, the conversions to planes and pixels,
// and the transforms of a whole cursor with its hot spot.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "colors/ColorConstants.h"
#include "model/BitRegion.h"
#include "model/CursorBlock.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"

namespace {

// Four header bytes and two planes of 32 leave no room for padding, so comparing 68 bytes with
// memcmp covers the whole object.
static_assert(sizeof(CursorBlock) == 68, "the platform's block and nothing more");
static_assert(std::is_trivially_copyable<CursorBlock>::value, "kept in records and frames");

const CursorBlock* const kBuiltIn[] = {&Spinwheel0,   &Spinwheel45,   &Spinwheel90,
                                       &Spinwheel135, &HotSpotCursor, &PencilCursor};

// Row first, then column. BPoint has the opposite order, so the hot spot on cell {2, 3} is written
// BPoint(3, 2).
typedef std::pair<int, int> Cell;
typedef std::vector<Cell> Cells;

// Starts from an empty plane and sets the listed cells, so an empty list gives an empty plane.
CursorPlane PlaneOf(const Cells& cells)
{
    CursorPlane plane;
    for (const Cell& cell : cells)
        plane.Bit(cell.first, cell.second, true);
    return plane;
}

// Builds the expected blocks for the transform tests. Size and depth keep the defaults of a new
// block, and HotSpot limits the point to the grid.
CursorBlock BlockOf(const Cells& image, const Cells& mask, const BPoint& hotSpot)
{
    CursorBlock block;
    block.Image(PlaneOf(image));
    block.Mask(PlaneOf(mask));
    block.HotSpot(hotSpot);
    return block;
}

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
};

TEST(CursorBlockValue, ANewBlockIsAnEmptyCursor)
{
    const CursorBlock block;
    // The 64 bytes that are not listed are zero, which is what two empty planes look like.
    const unsigned char expected[68] = {16, 1, 0, 0};
    EXPECT_EQ(memcmp(block.Data(), expected, 68), 0);
    EXPECT_EQ(block.Size(), 16);
    EXPECT_EQ(block.Depth(), 1);
    EXPECT_EQ(block.HotSpot(), BPoint(0, 0));
    EXPECT_TRUE(block.Image().IsEmpty());
    EXPECT_TRUE(block.Mask().IsEmpty());
}

TEST(CursorBlockValue, AccessorsReadTheLayout)
{
    // The pencil: hot spot at column 2, row 14; its first image cells are row 2, columns 11
    // to 13, and its mask's last row holds columns 1 and 2.
    EXPECT_EQ(PencilCursor.HotSpot(), BPoint(2, 14));
    // Column 0 is the highest of the 16 bits, so columns 11, 12 and 13 are 0x10, 0x08 and 0x04,
    // together 0x1C.
    EXPECT_EQ(PencilCursor.Image().Row(2), 0x001C);
    EXPECT_TRUE(PencilCursor.Image().Bit(2, 11));
    EXPECT_EQ(PencilCursor.Mask().Row(15), 0x6000);
    EXPECT_FALSE(PencilCursor.Image().Bit(15, 1));

    CursorBlock block;
    block.Image(PlaneOf({{0, 0}}));
    block.Mask(PlaneOf({{15, 15}}));
    block.HotSpot(BPoint(3, 9));
    EXPECT_EQ(block.Data()[2], 9) << "the row comes first";
    EXPECT_EQ(block.Data()[3], 3);
    EXPECT_EQ(block.Data()[CursorBlock::kImageOffset], 0x80);
    // The mask starts at 36, so row 15, column 15 is the lowest bit of byte 36 + 2 * 15 + 1 = 67,
    // the last of the block.
    EXPECT_EQ(block.Data()[67], 0x01);
    // Each coordinate is limited by itself: 20 comes down to 15 and -3 goes up to 0.
    block.HotSpot(BPoint(20, -3));
    EXPECT_EQ(block.HotSpot(), BPoint(15, 0)) << "a hot spot is kept inside the grid";
}

TEST(CursorBlockValue, EqualityIsEveryByte)
{
    for (const CursorBlock* block : kBuiltIn) {
        EXPECT_EQ(CursorBlock::FromBytes(block->Data()), *block);
        // One byte from each part of the layout: the size, the hot-spot column, the first image
        // byte, and the first and last mask bytes.
        for (size_t offset : {size_t(0), size_t(3), size_t(4), size_t(36), size_t(67)}) {
            CursorBlock changed = *block;
            // Data() gives direct access to the bytes, so this changes a single bit without
            // passing through the setters and their limits.
            changed.Data()[offset] ^= 0x01;
            EXPECT_NE(changed, *block) << offset;
        }
    }
    EXPECT_NE(Spinwheel0, Spinwheel45);
}

TEST(CursorBlockValue, PlanesRoundTrip)
{
    for (const CursorBlock* block : kBuiltIn) {
        Planes planes;
        block->ToPlanes(planes.image, planes.mask);
        // The hot spot ends up on the image plane, and FromPlanes must pick it up again there for
        // the blocks to be equal.
        EXPECT_EQ(planes.image.HotSpot(), block->HotSpot());
        EXPECT_EQ(CursorBlock::FromPlanes(planes.image, planes.mask), *block);
    }
    // The platform's hand cursor is a plain byte array in the same 68-byte layout, so it can go
    // through the same conversion as the built-in blocks.
    const CursorBlock hand = CursorBlock::FromBytes(B_HAND_CURSOR);
    Planes planes;
    hand.ToPlanes(planes.image, planes.mask);
    EXPECT_TRUE(planes.image.GetColor(0, 0) == black_color) << "the hand's tip";
    EXPECT_EQ(memcmp(CursorBlock::FromPlanes(planes.image, planes.mask).Data(), B_HAND_CURSOR, 68),
              0);
}

TEST(CursorBlockValue, PlanesWithoutCellsGiveTheHeaderAlone)
{
    // These planes never get a region and so have zero width and height. FromPlanes has to cope
    // with that and leave both planes of the block empty.
    BitRegion image(8);
    BitRegion mask(8);
    image.HotSpot(BPoint(0, 0), nullptr);
    EXPECT_EQ(CursorBlock::FromPlanes(image, mask), CursorBlock());
}

// Each transform moves the cells of both planes and the hot spot by the same rule.
TEST(CursorTransform, MovesBothPlanesAndTheHotSpot)
{
    // An image cell at row 2, column 3, the mask there and one to its right; hot spot on the
    // image cell (x = 3, y = 2).
    const CursorBlock start = BlockOf({{2, 3}}, {{2, 3}, {2, 4}}, BPoint(3, 2));
    // A cell and hot spot in the top right corner, where a step right or up leaves the grid and a
    // mask can grow in two directions only.
    const CursorBlock corner = BlockOf({{0, 15}}, {{0, 15}}, BPoint(15, 0));
    // Shift takes rows, then columns, and wraps at the edges. Mirroring left-right sends column c
    // to 15 - c, so 3 becomes 12. A clockwise turn sends (row, column) to (column, 15 - row), so
    // (2, 3) becomes (3, 13); counter-clockwise it becomes (15 - column, row), or (12, 2). Invert
    // flips image cells under the mask and nothing else. MakeMask covers the image cells and their
    // four direct neighbours, and does not wrap.
    struct Case
    {
        const char* name;
        // A reference to one of the two blocks above, which several cases share, so a transform
        // must run on a copy.
        const CursorBlock& before;
        std::function<void(CursorBlock&)> transform;
        CursorBlock after;
    } cases[] = {
        {"shift right", start, [](CursorBlock& b) { b.Shift(0, 1); },
         BlockOf({{2, 4}}, {{2, 4}, {2, 5}}, BPoint(4, 2))},
        {"shift left", start, [](CursorBlock& b) { b.Shift(0, -1); },
         BlockOf({{2, 2}}, {{2, 2}, {2, 3}}, BPoint(2, 2))},
        {"shift up", start, [](CursorBlock& b) { b.Shift(-1, 0); },
         BlockOf({{1, 3}}, {{1, 3}, {1, 4}}, BPoint(3, 1))},
        {"shift down", start, [](CursorBlock& b) { b.Shift(1, 0); },
         BlockOf({{3, 3}}, {{3, 3}, {3, 4}}, BPoint(3, 3))},
        {"shift right wraps", corner, [](CursorBlock& b) { b.Shift(0, 1); },
         BlockOf({{0, 0}}, {{0, 0}}, BPoint(0, 0))},
        {"shift up wraps", corner, [](CursorBlock& b) { b.Shift(-1, 0); },
         BlockOf({{15, 15}}, {{15, 15}}, BPoint(15, 15))},
        {"mirror left-right", start, [](CursorBlock& b) { b.MirrorLeftRight(); },
         BlockOf({{2, 12}}, {{2, 12}, {2, 11}}, BPoint(12, 2))},
        {"mirror top-bottom", start, [](CursorBlock& b) { b.MirrorTopBottom(); },
         BlockOf({{13, 3}}, {{13, 3}, {13, 4}}, BPoint(3, 13))},
        {"clockwise", start, [](CursorBlock& b) { b.RotateClockwise(); },
         BlockOf({{3, 13}}, {{3, 13}, {4, 13}}, BPoint(13, 3))},
        {"counter-clockwise", start, [](CursorBlock& b) { b.RotateCounterClockwise(); },
         BlockOf({{12, 2}}, {{12, 2}, {11, 2}}, BPoint(2, 12))},
        {"invert where the mask is", start, [](CursorBlock& b) { b.Invert(); },
         BlockOf({{2, 4}}, {{2, 3}, {2, 4}}, BPoint(3, 2))},
        {"make mask", start, [](CursorBlock& b) { b.MakeMask(); },
         BlockOf({{2, 3}}, {{1, 3}, {2, 2}, {2, 3}, {2, 4}, {3, 3}}, BPoint(3, 2))},
        {"make mask at a corner", corner, [](CursorBlock& b) { b.MakeMask(); },
         BlockOf({{0, 15}}, {{0, 14}, {0, 15}, {1, 15}}, BPoint(15, 0))},
    };
    for (const Case& c : cases) {
        CursorBlock block = c.before;
        c.transform(block);
        // The parts are compared before the whole block, so a failure names the part that is
        // wrong. The last comparison adds size and depth.
        EXPECT_EQ(block.HotSpot(), c.after.HotSpot()) << c.name;
        EXPECT_EQ(block.Image(), c.after.Image()) << c.name;
        EXPECT_EQ(block.Mask(), c.after.Mask()) << c.name;
        EXPECT_EQ(block, c.after) << c.name;
    }
}

TEST(CursorTransform, OppositesGiveTheCursorBack)
{
    // Shifting loses no cells because it wraps, and inverting leaves the mask alone, so the second
    // inversion flips the same cells back.
    struct Case
    {
        const char* name;
        std::function<void(CursorBlock&)> there;
        std::function<void(CursorBlock&)> back;
    } cases[] = {
        {"shift", [](CursorBlock& b) { b.Shift(5, -3); }, [](CursorBlock& b) { b.Shift(-5, 3); }},
        {"mirror left-right", [](CursorBlock& b) { b.MirrorLeftRight(); },
         [](CursorBlock& b) { b.MirrorLeftRight(); }},
        {"mirror top-bottom", [](CursorBlock& b) { b.MirrorTopBottom(); },
         [](CursorBlock& b) { b.MirrorTopBottom(); }},
        {"quarter turns", [](CursorBlock& b) { b.RotateClockwise(); },
         [](CursorBlock& b) { b.RotateCounterClockwise(); }},
        {"three more quarter turns", [](CursorBlock& b) { b.RotateClockwise(); },
         [](CursorBlock& b) {
             // Three turns after the first make a full circle, which must give the same block as
             // one turn back.
             for (int i = 0; i < 3; i++)
                 b.RotateClockwise();
         }},
        {"invert", [](CursorBlock& b) { b.Invert(); }, [](CursorBlock& b) { b.Invert(); }},
    };
    for (const Case& c : cases) {
        for (const CursorBlock* original : kBuiltIn) {
            CursorBlock block = *original;
            c.there(block);
            c.back(block);
            EXPECT_EQ(block, *original) << c.name;
        }
    }
    CursorBlock pencil = PencilCursor;
    pencil.MirrorLeftRight();
    EXPECT_EQ(pencil.HotSpot(), BPoint(13, 14)) << "x goes to 15 - x";
}

TEST(CursorTransform, AHotSpotOutsideTheGridIsTakenInFirst)
{
    CursorBlock block = PencilCursor;
    // Writes row 200 and column 16 straight into the header, since the HotSpot setter would have
    // limited them.
    block.Data()[2] = 200;
    block.Data()[3] = 16;
    EXPECT_EQ(block.HotSpot(), BPoint(16, 200)) << "the bytes are kept as they came";
    // The point (16, 200) is first limited to (15, 15) and then mirrored, so x becomes 15 - 15 =
    // 0. Without the limit, 15 - 16 would put it off the grid.
    block.MirrorLeftRight();
    EXPECT_EQ(block.HotSpot(), BPoint(0, 15));
}

TEST(CursorPixels, EachCellGivesItsPixel)
{
    // Image and mask, mask alone, image alone, neither.
    const CursorBlock block = BlockOf({{0, 0}, {0, 2}}, {{0, 0}, {0, 1}}, BPoint(0, 0));
    const CursorBlock::Pixels pixels = block.ToRGBA();
    // The mask decides whether a pixel shows and the image whether it is black or white. An image
    // cell without a mask is as transparent as an empty one, so that difference is lost in pixels.
    const uint8 expected[4][4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int column = 0; column < 4; column++)
        for (int channel = 0; channel < 4; channel++)
            EXPECT_EQ(pixels[size_t(4 * column + channel)], expected[column][channel])
                << column << " " << channel;
    EXPECT_EQ(pixels[4 * 16 * 16 - 1], 0) << "the last pixel is transparent";
}

TEST(CursorPixels, PixelsReadBackAsCells)
{
    // Alpha from 128 up sets the mask, and brightness below 128 then sets the image. Pure red and
    // pure green have the same plain average, 85, yet read as dark and light, so the channels must
    // be weighted.
    struct Case
    {
        const char* name;
        uint8 rgba[4];
        bool image, mask;
    } cases[] = {
        {"opaque black", {0, 0, 0, 255}, true, true},
        {"opaque white", {255, 255, 255, 255}, false, true},
        {"half transparent still shows", {0, 0, 0, 128}, true, true},
        {"less than half is transparent", {0, 0, 0, 127}, false, false},
        {"dark grey is black", {127, 127, 127, 255}, true, true},
        {"light grey is white", {128, 128, 128, 255}, false, true},
        {"red is dark", {255, 0, 0, 255}, true, true},
        {"green is light", {0, 255, 0, 255}, false, true},
    };
    for (const Case& c : cases) {
        // The other pixels are all zero, hence transparent, so the counts below prove that no
        // other cell was set.
        CursorBlock::Pixels pixels{};
        // Pixels run row by row at four bytes each, so row 5, column 9 starts at 4 * (16 * 5 + 9)
        // = 356.
        memcpy(&pixels[4 * (16 * 5 + 9)], c.rgba, 4);
        const CursorBlock block = CursorBlock::FromRGBA(pixels, BPoint(9, 5));
        EXPECT_EQ(block.Image().Bit(5, 9), c.image) << c.name;
        EXPECT_EQ(block.Mask().Bit(5, 9), c.mask) << c.name;
        EXPECT_EQ(block.Image().CountSet(), c.image ? 1 : 0) << c.name;
        EXPECT_EQ(block.Mask().CountSet(), c.mask ? 1 : 0) << c.name;
        EXPECT_EQ(block.HotSpot(), BPoint(9, 5)) << c.name;
    }
    // Coming back unchanged requires that a block has no image cell outside its mask, because such
    // a cell would turn transparent and vanish. A new built-in cursor has to keep to this.
    for (const CursorBlock* original : kBuiltIn)
        EXPECT_EQ(CursorBlock::FromRGBA(original->ToRGBA(), original->HotSpot()), *original);
}

} // namespace
