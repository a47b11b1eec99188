// Rectangles with inclusive edges, and the untyped list.
#include <gtest/gtest.h>

#include "platform/support/BList.h"
#include "platform/support/BRect.h"

namespace {

// Checks the arithmetic of rectangles whose right and bottom edges belong to them, then the order
// and index rules of the pointer list. Points and pairs of rectangles are kept in tables, so a new
// case is one more row.
TEST(BRect, EdgesAreInclusive)
{
    // Width is right minus left: 0 to 7 gives 7, although eight columns of pixels are covered. So
    // a width of 0 is still a valid pixel, and the empty rectangle needs a right edge of -1.
    const BRect cell(0, 0, 7, 7);
    EXPECT_EQ(cell.Width(), 7);
    EXPECT_EQ(cell.Height(), 7);
    EXPECT_TRUE(cell.IsValid());
    EXPECT_FALSE(BRect().IsValid());
    EXPECT_EQ(BRect(), BRect(0, 0, -1, -1));
    EXPECT_TRUE(BRect(3, 3, 3, 3).IsValid()) << "a one-pixel rectangle";

    struct Case
    {
        float x, y;
        bool inside;
    } points[] = {{0, 0, true},  {7, 7, true},      {7, 0, true},      {7.5f, 0, false},
                  {8, 3, false}, {-0.5f, 3, false}, {3.5f, 3.5f, true}};
    for (const Case& c : points)
        EXPECT_EQ(cell.Contains(BPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
}

TEST(BRect, IntersectionAndUnion)
{
    // The common part takes the larger left and top and the smaller right and bottom, even when
    // the two do not meet: 0 to 7 and 8 to 15 give left 8 and right 7, which is invalid. An empty
    // rectangle adds nothing to a union.
    struct Case
    {
        BRect a, b;
        bool meet;
        BRect common, both;
    } cases[] = {
        {BRect(0, 0, 7, 7), BRect(7, 7, 9, 9), true, BRect(7, 7, 7, 7), BRect(0, 0, 9, 9)},
        {BRect(0, 0, 7, 7), BRect(8, 0, 15, 7), false, BRect(8, 0, 7, 7), BRect(0, 0, 15, 7)},
        {BRect(0, 0, 10, 10), BRect(2, 3, 4, 5), true, BRect(2, 3, 4, 5), BRect(0, 0, 10, 10)},
        {BRect(0, 0, 7, 7), BRect(), false, BRect(0, 0, -1, -1), BRect(0, 0, 7, 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.meet);
        EXPECT_EQ(c.b.Intersects(c.a), c.meet);
        EXPECT_EQ(c.a & c.b, c.common);
        EXPECT_EQ((c.a & c.b).IsValid(), c.meet);
        EXPECT_EQ(c.a | c.b, c.both);
    }
    EXPECT_TRUE(BRect(0, 0, 10, 10).Contains(BRect(0, 0, 10, 10)));
    EXPECT_FALSE(BRect(0, 0, 10, 10).Contains(BRect(0, 0, 11, 10)));
}

TEST(BRect, MovingAndInsetting)
{
    BRect rect(10, 20, 30, 40);
    EXPECT_EQ(BRect(rect).InsetBy(2, 3), BRect(12, 23, 28, 37));
    EXPECT_EQ(BRect(rect).InsetBy(-1, -1), BRect(9, 19, 31, 41));
    EXPECT_EQ(BRect(rect).OffsetBy(5, -5), BRect(15, 15, 35, 35));
    EXPECT_EQ(BRect(rect).OffsetTo(0, 0), BRect(0, 0, 20, 20));
    EXPECT_EQ(rect.OffsetToCopy(BPoint(1, 2).x, 2), BRect(1, 2, 21, 22));
    EXPECT_EQ(rect, BRect(10, 20, 30, 40)) << "the copies leave the original";
    EXPECT_EQ(rect.IntegerWidth(), 20);
}

TEST(BList, OrderAndIndexes)
{
    int a = 1, b = 2, c = 3;
    BList list;
    EXPECT_TRUE(list.AddItem(&a));
    EXPECT_TRUE(list.AddItem(&c));
    EXPECT_TRUE(list.AddItem(&b, 1));
    // Index 5 is past the end of three items, so the item is refused and the count stays 3.
    EXPECT_FALSE(list.AddItem(&b, 5));
    EXPECT_EQ(list.CountItems(), 3);
    EXPECT_EQ(list.ItemAt(1), &b);
    EXPECT_EQ(list.ItemAt(3), nullptr);
    EXPECT_EQ(list.ItemAt(-1), nullptr);
    EXPECT_EQ(list.IndexOf(&c), 2);
    // The target index counts after the item is taken out: a, b, c becomes b, c, a.
    EXPECT_TRUE(list.MoveItem(0, 2));
    EXPECT_EQ(list.ItemAt(2), &a);
    // The cast picks removal by index; a bare 0 could also be read as a null pointer.
    EXPECT_EQ(list.RemoveItem(int32(0)), &b);
    EXPECT_FALSE(list.RemoveItem(&b));
    EXPECT_EQ(list.CountItems(), 2);
    EXPECT_EQ(list.FirstItem(), &c);
    EXPECT_EQ(list.LastItem(), &a);
}

} // namespace
