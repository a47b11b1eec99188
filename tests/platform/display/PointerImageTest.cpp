// The pointer magnified for the screen: each pixel of the block a block of the image, the hot
// spot at the top left of its cell's block, nothing shown outside the mask.
#include "platform/display/PointerImage.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A block with the hot spot at row 4, column 9: row 0 black over columns 0 to 7, row 1 white
// over columns 8 to 15, and an image bit outside the mask at row 2, column 0.
std::array<uint8, 68> MakeBlock()
{
    std::array<uint8, 68> block{};
    block[0] = 16;
    block[1] = 1;
    block[2] = 4;
    block[3] = 9;
    block[4 + 0] = 0xff;
    block[36 + 0] = 0xff;
    block[36 + 3] = 0xff;
    block[4 + 4] = 0x80;
    return block;
}

TEST(PointerImage, EachPixelBecomesABlockAndTheHotSpotItsTopLeft)
{
    const std::array<uint8, 68> block = MakeBlock();
    for (int32 s = 1; s <= 4; s++) {
        SCOPED_TRACE("scale " + std::to_string(s));
        const PointerImage pointer = scale_pointer(block.data(), s);
        ASSERT_EQ(16 * s, pointer.width);
        ASSERT_EQ(16 * s, pointer.height);
        EXPECT_EQ(9 * s, pointer.hotX);
        EXPECT_EQ(4 * s, pointer.hotY);
        EXPECT_EQ(size_t(pointer.BytesPerRow() * pointer.height), pointer.image.size());
        int32 wrong = 0;
        for (int32 y = 0; y < pointer.height; y++) {
            for (int32 x = 0; x < pointer.width; x++) {
                const int32 row = y / s, column = x / s;
                const bool shows = (row == 0 && column < 8) || (row == 1 && column >= 8);
                const bool black = row == 0 && column < 8;
                wrong += pointer.Shows(x, y) != shows || pointer.IsBlack(x, y) != black;
            }
        }
        EXPECT_EQ(0, wrong) << "the image bit outside the mask is left out";
    }
}

TEST(PointerImage, AHotSpotOutsideTheGridIsHeldToItsEdgeAndOtherBlocksGiveNothing)
{
    std::array<uint8, 68> block = MakeBlock();
    block[2] = 200;
    block[3] = 16;
    const PointerImage held = scale_pointer(block.data(), 2);
    EXPECT_EQ(30, held.hotX);
    EXPECT_EQ(30, held.hotY);

    block[0] = 32;
    EXPECT_EQ(0, scale_pointer(block.data(), 2).width) << "a size other than 16";
    block[0] = 16;
    block[1] = 2;
    EXPECT_EQ(0, scale_pointer(block.data(), 2).width) << "a depth other than 1";
    EXPECT_EQ(0, scale_pointer(nullptr, 2).width);
}

} // namespace
