// Tests of LibStringList: adding copies and exact lookup by text.
#include "foundation/LibStringList.h"

#include <gtest/gtest.h>

namespace {

TEST(LibStringListTest, AddCopiesTheText)
{
    char text[] = "text/x-tals";
    LibStringList list;
    ASSERT_TRUE(list.Add(text));
    // Changing the caller's buffer after Add shows whether the list still points to it: a shared
    // buffer would read "Text/x-tals" below.
    text[0] = 'T';
    EXPECT_EQ(list.Size(), 1);
    EXPECT_STREQ(list.First()->String(), "text/x-tals");
}

TEST(LibStringListTest, InListIsExactAndCaseSensitive)
{
    LibStringList list;
    ASSERT_TRUE(list.Add("IMAGE/GIF"));
    ASSERT_TRUE(list.Add("text/x-tals"));
    EXPECT_FALSE(list.InList("image/gif"));
    // A listed text that merely begins with the sought one is no match.
    EXPECT_FALSE(list.InList("text/x-tal"));
    EXPECT_TRUE(list.InList("IMAGE/GIF"));
    EXPECT_TRUE(list.InList("text/x-tals"));
}

TEST(LibStringListTest, InListLeavesTheCursorOnTheMatch)
{
    LibStringList list;
    list.Add("a");
    list.Add("b");
    list.Add("c");
    ASSERT_TRUE(list.InList("b"));
    // Remove takes no argument and deletes the item under the cursor, so "b" goes because InList
    // stopped there.
    ASSERT_TRUE(list.Remove());
    EXPECT_EQ(list.Size(), 2);
    EXPECT_FALSE(list.InList("b"));
    EXPECT_TRUE(list.InList("a"));
    EXPECT_TRUE(list.InList("c"));
}

TEST(LibStringListTest, InListByStringStillAvailable)
{
    LibStringList list;
    list.Add("text/plain");
    // This is a separate object, so the lookup has to match by text, not by address.
    const LibString sought("text/plain", 0);
    EXPECT_TRUE(list.InList(&sought));
}

} // namespace
