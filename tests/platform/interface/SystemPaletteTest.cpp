// The system palette and the screen's nearest colours.
#include <gtest/gtest.h>

#include "platform/interface/BScreen.h"
#include "platform/interface/GraphicsDefs.h"

// Colours are turned into palette indexes and back through BScreen, and the results are compared
// with the expected entries. A named colour must come back unchanged, which a merely near entry
// would not do, and it must not land on the transparent index. The remaining tests cover black,
// white and transparency, the nearest match for colours outside the palette, and the defaults of
// the main screen.
TEST(SystemPaletteTest, EveryColourOfTheProgramIsExact)
{
    // The colours the program names (black ... white), each kept exactly by the palette.
    const rgb_color named[] = {
        {0, 0, 0, 255},       {255, 0, 0, 255},     {0, 255, 0, 255},     {0, 0, 255, 255},
        {97, 130, 109, 255},  {10, 255, 10, 255},   {215, 230, 255, 255}, {140, 179, 240, 255},
        {77, 113, 191, 255},  {128, 128, 128, 255}, {160, 160, 160, 255}, {152, 152, 152, 255},
        {108, 108, 108, 255}, {194, 194, 194, 255}, {216, 216, 216, 255}, {242, 242, 242, 255},
        {255, 255, 255, 255},
    };
    const BScreen screen;
    for (const rgb_color& color : named) {
        SCOPED_TRACE(testing::Message()
                     << int(color.red) << ", " << int(color.green) << ", " << int(color.blue));
        const uint8 index = screen.IndexForColor(color);
        EXPECT_NE(index, B_TRANSPARENT_MAGIC_CMAP8);
        EXPECT_EQ(screen.ColorForIndex(index), color);
    }
}

TEST(SystemPaletteTest, TheEndsAndTheTransparentIndex)
{
    const color_map* map = system_colors();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->color_list[0], make_color(0, 0, 0));
    // The transparent index shows white when copied, so a preview's white cells stay white.
    EXPECT_EQ(map->color_list[B_TRANSPARENT_MAGIC_CMAP8], make_color(255, 255, 255));
    const BScreen screen;
    EXPECT_EQ(screen.IndexForColor(0, 0, 0), 0);
    // The same white as the entry above, but alpha 0 decides: it selects the transparent index
    // whatever the colour.
    EXPECT_EQ(screen.IndexForColor(255, 255, 255, 0), B_TRANSPARENT_MAGIC_CMAP8);
    EXPECT_EQ(screen.ColorMap(), map);
}

TEST(SystemPaletteTest, OtherColoursGoToTheNearestEntry)
{
    struct Case
    {
        rgb_color asked;
        rgb_color expected;
    };
    // The last case misses its entry by 2 in red and 4 in blue. The fourth has alpha 128 and still
    // gives black, so partial alpha does not count as transparent.
    const Case cases[] = {
        {{250, 4, 3, 255}, {255, 0, 0, 255}},         {{127, 129, 128, 255}, {128, 128, 128, 255}},
        {{241, 243, 242, 255}, {242, 242, 242, 255}}, {{2, 1, 3, 128}, {0, 0, 0, 255}},
        {{100, 0, 200, 255}, {102, 0, 204, 255}},
    };
    const BScreen screen;
    for (const Case& c : cases)
        EXPECT_EQ(screen.ColorForIndex(screen.IndexForColor(c.asked)), c.expected);
}

TEST(SystemPaletteTest, TheMainScreenUntilADisplayReportsOne)
{
    const BScreen screen(B_MAIN_SCREEN_ID);
    EXPECT_TRUE(screen.IsValid());
    EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
    EXPECT_EQ(screen.ColorSpace(), B_RGB32);
    // An id with no screen behind it still constructs an object; callers learn of it from IsValid
    // or InitCheck.
    const BScreen other(screen_id{7});
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(other.InitCheck(), B_ERROR);
}
