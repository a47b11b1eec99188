// Tests of BStringItem and the BListItem state it carries.
#include "platform/interface/BStringItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BStringItemTest, OwnsACopyOfItsText)
{
    char name[] = "HAND";
    BStringItem item(name);
    name[0] = 'B';
    ASSERT_NE(item.Text(), nullptr);
    EXPECT_STREQ(item.Text(), "HAND");
    EXPECT_NE(item.Text(), name);
}

TEST(BStringItemTest, SetTextReplacesAndAllowsNull)
{
    BStringItem item(nullptr);
    EXPECT_EQ(item.Text(), nullptr);
    item.SetText("Cursor1");
    EXPECT_STREQ(item.Text(), "Cursor1");
    item.SetText(item.Text());
    EXPECT_STREQ(item.Text(), "Cursor1");
    item.SetText(item.Text() + 6);
    EXPECT_STREQ(item.Text(), "1");
    item.SetText(nullptr);
    EXPECT_EQ(item.Text(), nullptr);
    item.SetText("");
    ASSERT_NE(item.Text(), nullptr);
    EXPECT_STREQ(item.Text(), "");
}

TEST(BStringItemTest, StartsUnselectedEnabledAndUnsized)
{
    const BStringItem item("a");
    EXPECT_FALSE(item.IsSelected());
    EXPECT_TRUE(item.IsEnabled());
    EXPECT_TRUE(item.IsExpanded());
    EXPECT_EQ(item.OutlineLevel(), 0u);
    EXPECT_EQ(item.Height(), 0.0f);
    EXPECT_EQ(item.Width(), 0.0f);

    const BStringItem nested("b", 2, false);
    EXPECT_EQ(nested.OutlineLevel(), 2u);
    EXPECT_FALSE(nested.IsExpanded());
}

TEST(BStringItemTest, SizeSelectionAndStateAreKept)
{
    BStringItem item("a");
    item.SetHeight(16);
    item.SetWidth(250.5f);
    EXPECT_EQ(item.Height(), 16.0f);
    EXPECT_EQ(item.Width(), 250.5f);
    item.Select();
    EXPECT_TRUE(item.IsSelected());
    item.Select();
    item.Deselect();
    EXPECT_FALSE(item.IsSelected());
    item.SetEnabled(false);
    EXPECT_FALSE(item.IsEnabled());
    item.SetExpanded(false);
    EXPECT_FALSE(item.IsExpanded());
    EXPECT_STREQ(item.Text(), "a");
}

TEST(BStringItemTest, ItemsStaySmall)
{
    // A document's cursor list holds one item per cursor, up to 100,000 of them; the item
    // carries a 32-byte buffer so that a cursor name needs no allocation of its own.
    EXPECT_LE(sizeof(BStringItem), 64u);
}

TEST(BStringItemTest, ShortAndLongTextsAndTheirOwnCopies)
{
    const std::string longText(100, 'L');
    const char* texts[] = {"", "Cursor1", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", longText.c_str()};
    for (const char* text : texts) {
        BStringItem item(text);
        EXPECT_STREQ(item.Text(), text);
        item.SetText(item.Text());
        EXPECT_STREQ(item.Text(), text) << "given its own text back";
        item.SetText(item.Text() + 1 - (text[0] == '\0' ? 1 : 0));
        EXPECT_STREQ(item.Text(), text + (text[0] == '\0' ? 0 : 1)) << "a tail of its own text";
        for (const char* other : texts) {
            item.SetText(other);
            EXPECT_STREQ(item.Text(), other);
        }
        item.SetText(nullptr);
        EXPECT_EQ(item.Text(), nullptr);
    }
}

} // namespace
