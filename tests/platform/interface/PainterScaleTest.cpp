// The painter at an interface scale: every primitive drawn at scale s is the same primitive
// drawn at scale 1 with each pixel magnified to an s x s block, clip and touched area included.
#include "platform/interface/Painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/interface/BBitmap.h"

namespace {

// The size in pixels at scale 1. Rectangles include their last column and row, so 0 to 22 and 0 to
// 16 cover the whole buffer.
const int32 kWidth = 23;
const int32 kHeight = 17;

// The draw function runs twice, once for each painter, so it must give the same calls both times
// and keep no state between them.
struct ScaleCase
{
    const char* name;
    std::function<void(Painter&)> draw;
};

// A 5 x 3 palette bitmap with its transparent index in the middle, and a 4 x 4 one of alpha.
BBitmap& PaletteBitmap()
{
    // Made at the first call and kept until the program ends. The cases only draw from it, so they
    // can share it.
    static BBitmap* bitmap = [] {
        BBitmap* made = new BBitmap(BRect(0, 0, 4, 2), B_CMAP8);
        uint8* bits = static_cast<uint8*>(made->Bits());
        // Each pixel gets an index of its own, from 0 to 4 * 40 + 2 * 7 = 174, so that a row or
        // column read from the wrong place shows.
        for (int32 y = 0; y < 3; y++) {
            for (int32 x = 0; x < 5; x++)
                bits[y * made->BytesPerRow() + x] = uint8(x * 40 + y * 7);
        }
        // Row 1, column 2. Rows are stepped by BytesPerRow, as they may be longer than the five
        // pixels they hold.
        bits[made->BytesPerRow() + 2] = B_TRANSPARENT_MAGIC_CMAP8;
        return made;
    }();
    return *bitmap;
}

BBitmap& AlphaBitmap()
{
    static BBitmap* bitmap = [] {
        BBitmap* made = new BBitmap(BRect(0, 0, 3, 3), B_RGBA32);
        uint32* bits = static_cast<uint32*>(made->Bits());
        // Alpha grows by column as 0, 80, 160 and 240, from fully clear to nearly opaque, over one
        // colour. BytesPerRow is divided by 4 because the index counts whole pixels.
        for (int32 y = 0; y < 4; y++) {
            for (int32 x = 0; x < 4; x++)
                bits[y * made->BytesPerRow() / 4 + x] = uint32(x * 80) << 24 | 0x00ff2000u;
        }
        return made;
    }();
    return *bitmap;
}

// Three rows of four coverage values, with both ends, 0 and 255, and steps between them.
const uint8 kCoverage[] = {0, 64, 128, 255, 255, 128, 64, 0, 30, 200, 90, 10};

const ScaleCase kCases[] = {
    {"Fill",
     [](Painter& p) {
         p.FillRect(clipping_rect{2, 3, 9, 6}, 0xff102030);
     }},
    {"FillPartlyOutside",
     [](Painter& p) {
         // Reaches past the left, top and bottom edges, so it has to be cut to the buffer before
         // any pixel is written.
         p.FillRect(clipping_rect{-4, -2, 3, 40}, 0xffabcdef);
     }},
    {"Pattern",
     [](Painter& p) {
         const uint8 pattern[8] = {0xaa, 0x55, 0xf0, 0x0f, 0x81, 0x42, 0x24, 0x18};
         // Each pattern pixel must grow to a block; a pattern laid over the buffer's own pixels
         // would come out finer at larger scales.
         p.FillPattern(clipping_rect{1, 1, 20, 14}, pattern, 0xff000000, 0xffffffff);
     }},
    {"StraightLines",
     [](Painter& p) {
         // The line across passes column 13, the gap between the two clip rectangles.
         p.StrokeLine(0, 4, 22, 4, 0xff00ff00);
         p.StrokeLine(7, 0, 7, 16, 0xff0000ff);
     }},
    {"SteepAndShallowLines",
     [](Painter& p) {
         // The steps of a slanted line must be whole blocks. A line traced anew at the larger size
         // would have finer steps and fail.
         p.StrokeLine(1, 1, 20, 15, 0xffff0000);
         p.StrokeLine(3, 16, 5, 0, 0xff00ffff);
         p.StrokeLine(-5, 12, 30, 9, 0xff800080);
     }},
    {"Mask",
     [](Painter& p) {
         // A grey ground, so that partial coverage blends with something other than the white the
         // buffers start with.
         p.FillRect(clipping_rect{0, 0, 22, 16}, 0xff808080);
         p.BlendMask(3, 2, kCoverage, 4, 3, 4, make_color(10, 200, 30));
         p.BlendMask(-2, 14, kCoverage, 4, 3, 4, make_color(250, 0, 0));
     }},
    {"BitmapCopiedAndStretched",
     [](Painter& p) {
         const clipping_rect all = {0, 0, 4, 2};
         p.DrawBitmap(PaletteBitmap(), all, clipping_rect{1, 1, 5, 3}, B_OP_COPY);
         // Five source columns go into seven. At scale 2 that is 14 buffer columns, and spreading
         // the five evenly over them would change colour inside a block, so the source pixel has
         // to be chosen per unscaled pixel.
         p.DrawBitmap(PaletteBitmap(), all, clipping_rect{8, 2, 14, 6}, B_OP_COPY);
     }},
    {"BitmapOverAndPartlyOutside",
     [](Painter& p) {
         p.FillRect(clipping_rect{0, 0, 22, 16}, 0xff204060);
         p.DrawBitmap(PaletteBitmap(), clipping_rect{0, 0, 4, 2}, clipping_rect{-2, 10, 6, 18},
                      B_OP_OVER);
         // Rows 1 and 2 of the target lie above the second clip rectangle, which starts at row 3,
         // so the stretched picture must lose its top without shifting.
         p.DrawBitmap(AlphaBitmap(), clipping_rect{0, 0, 3, 3}, clipping_rect{15, 1, 21, 9},
                      B_OP_OVER);
     }},
};

// The parameter is the scale. Nothing is shared between tests: each builds its own buffers and
// painters.
class PainterScaleTest : public ::testing::TestWithParam<int32>
{
};

TEST_P(PainterScaleTest, EveryPrimitiveIsItsPictureAtOneMagnified)
{
    const int32 s = GetParam();
    // Two disjoint clip rectangles, so that clipping is scaled too.
    const std::vector<clipping_rect> clip = {{0, 0, 12, 8}, {14, 3, 22, 16}};
    for (const ScaleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32> one(size_t(kWidth * kHeight), 0xffffffff);
        std::vector<uint32> big(size_t(kWidth * kHeight * s * s), 0xffffffff);
        Painter small(PixelBuffer{one.data(), kWidth, kHeight, kWidth});
        // The buffer's size is given in real pixels, while the clip and the drawing calls below
        // use the same unscaled coordinates for both painters.
        Painter large(PixelBuffer{big.data(), kWidth * s, kHeight * s, kWidth * s}, s);
        EXPECT_EQ(s, large.Scale());
        small.SetClip(clip);
        large.SetClip(clip);
        c.draw(small);
        c.draw(large);
        int32 wrong = 0;
        std::string first;
        for (int32 y = 0; y < kHeight * s; y++) {
            for (int32 x = 0; x < kWidth * s; x++) {
                // Integer division finds the block a pixel belongs to: at scale 3, pixel (7, 4)
                // must equal pixel (2, 1) of the small picture. The count rises only on a
                // mismatch, and the first one is kept, so a broken primitive gives one message
                // instead of thousands.
                if (big[size_t(y * kWidth * s + x)] != one[size_t(y / s * kWidth + x / s)] &&
                    wrong++ == 0) {
                    first = std::to_string(x) + ", " + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(0, wrong) << "first at " << first;
        const clipping_rect touched = small.TakeTouched();
        const clipping_rect magnified = large.TakeTouched();
        ASSERT_TRUE(is_valid(touched));
        EXPECT_EQ(touched.left * s, magnified.left);
        EXPECT_EQ(touched.top * s, magnified.top);
        // The right edge is inclusive, so it maps to the last pixel of its block: column 9 at
        // scale 3 covers 27 to 29.
        EXPECT_EQ(touched.right * s + s - 1, magnified.right);
        EXPECT_EQ(touched.bottom * s + s - 1, magnified.bottom);
    }
}

// Unlike the other primitives, this one does not multiply its coordinates: at scale 2 the ink is
// at columns 5 to 7, not 10 to 15.
TEST_P(PainterScaleTest, BlendPixelsWorksInTheBuffersOwnPixels)
{
    const int32 s = GetParam();
    std::vector<uint32> big(size_t(kWidth * kHeight * s * s), 0xffffffff);
    Painter painter(PixelBuffer{big.data(), kWidth * s, kHeight * s, kWidth * s}, s);
    const uint8 full[] = {255, 255, 255};
    painter.BlendPixels(5, 7, full, 3, 1, 3, make_color(0, 0, 0));
    for (int32 x = 0; x < kWidth * s; x++) {
        const bool inked = x >= 5 && x <= 7;
        EXPECT_EQ(inked ? 0xff000000u : 0xffffffffu, big[size_t(7 * kWidth * s + x)]) << x;
    }
    // The loop looks at row 7 only; the touched area shows that no other row was reported as
    // drawn.
    const clipping_rect touched = painter.TakeTouched();
    EXPECT_EQ(5, touched.left);
    EXPECT_EQ(7, touched.right);
    EXPECT_EQ(7, touched.top);
    EXPECT_EQ(7, touched.bottom);
}

// Scale 1 is missing because it is the picture the others are measured against.
INSTANTIATE_TEST_SUITE_P(Scales, PainterScaleTest, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int32>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ, as "Scale2" and "Scale3" do.
                             return "Scale" + std::to_string(info.param);
                         });

} // namespace
