// Areas of whole pixels: building them up and cutting them down.
#include <gtest/gtest.h>

#include "platform/support/BRegion.h"

namespace {

// Edges are inclusive, so {0, 0, 9, 9} spans 10 by 10 and counts 100. A pixel held by two
// rectangles is counted twice, so an overlap in the region shows up as a wrong total.
int64 PixelCount(const BRegion& region)
{
    int64 count = 0;
    for (const clipping_rect& rect : region.Rects())
        count += int64(rect.right - rect.left + 1) * (rect.bottom - rect.top + 1);
    return count;
}

// Tries each pair once; a valid intersection means that the two share at least one pixel.
bool Disjoint(const BRegion& region)
{
    const auto& rects = region.Rects();
    for (size_t i = 0; i < rects.size(); i++) {
        for (size_t j = i + 1; j < rects.size(); j++) {
            if (is_valid(intersection_of(rects[i], rects[j])))
                return false;
        }
    }
    return true;
}

} // namespace

TEST(BRegionTest, IncludeExcludeAndIntersect)
{
    BRegion region(BRect(0, 0, 9, 9));
    EXPECT_EQ(PixelCount(region), 100);

    // 100 + 100 - 25 shared = 175.
    region.Include(BRect(5, 5, 14, 14)); // overlaps 25 pixels
    EXPECT_EQ(PixelCount(region), 175);
    EXPECT_EQ(region.Frame(), BRect(0, 0, 14, 14));

    // Takes out 2 by 2 pixels: 175 - 4 = 171.
    region.Exclude(BRect(2, 2, 3, 3)); // a hole
    EXPECT_EQ(PixelCount(region), 171);
    EXPECT_FALSE(region.Contains(BPoint(2, 3)));
    EXPECT_TRUE(region.Contains(BPoint(4, 3)));
    EXPECT_TRUE(Disjoint(region));

    const BRegion window(BRect(8, 0, 20, 6));
    region.IntersectWith(&window);
    // Columns 8 and 9 of rows 0 to 4, and columns 8 to 14 of rows 5 and 6.
    EXPECT_EQ(PixelCount(region), 2 * 5 + 7 * 2);
    // Rows 0 to 4 now end at column 9, so a rectangle from column 10 misses them; one row further
    // down it meets row 5, which runs to column 14.
    EXPECT_FALSE(region.Intersects(BRect(10, 0, 20, 4)));
    EXPECT_TRUE(region.Intersects(BRect(10, 0, 20, 5)));

    region.OffsetBy(-8, 0);
    EXPECT_EQ(region.Frame(), BRect(0, 0, 6, 6));
    // The region is its own argument here, so Exclude has to cope with reading the rectangles that
    // it is changing.
    region.Exclude(&region);
    EXPECT_EQ(region.CountRects(), 0);
    EXPECT_FALSE(region.Frame().IsValid());
}

TEST(BRegionTest, RectanglesStandForThePixelsWhoseCentresTheyHold)
{
    struct Case
    {
        BRect rect;
        clipping_rect pixels;
    };
    // A pixel's centre lies on its whole coordinate: left and top round up, right and bottom down,
    // so 0.5 to 7.5 gives 1 to 7.
    const Case cases[] = {
        {BRect(0, 0, 7, 7), {0, 0, 7, 7}},
        {BRect(0.5f, 0, 7.5f, 0), {1, 0, 7, 0}},
        {BRect(-0.2f, 1.9f, 2.2f, 3.1f), {0, 2, 2, 3}},
        {BRect(3, 3, 2, 2), {3, 3, 2, 2}},
    };
    for (const Case& c : cases) {
        const clipping_rect pixels = pixels_of(c.rect);
        EXPECT_EQ(pixels.left, c.pixels.left);
        EXPECT_EQ(pixels.top, c.pixels.top);
        EXPECT_EQ(pixels.right, c.pixels.right);
        EXPECT_EQ(pixels.bottom, c.pixels.bottom);
    }
    BRegion empty(BRect(3, 3, 2, 2));
    EXPECT_EQ(empty.CountRects(), 0);
}
