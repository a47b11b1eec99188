// Tests of BStringItem and the BListItem state it carries.
#include "platform/interface/BStringItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"
#include "platform/interface/ControlLook.h"
#include "platform/testing/BitmapCanvas.h"

namespace {

TEST(BStringItemTest, OwnsACopyOfItsText)
{
    char name[] = "HAND";
    BStringItem item(name);
    // Changing the caller's array after construction shows whether the item still refers to it.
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
    // The argument points into the item's own storage, so overwriting or releasing that storage
    // before copying would lose the text.
    item.SetText(item.Text());
    EXPECT_STREQ(item.Text(), "Cursor1");
    // The source now starts inside the old text: skipping the six letters of "Cursor1" leaves "1".
    item.SetText(item.Text() + 6);
    EXPECT_STREQ(item.Text(), "1");
    item.SetText(nullptr);
    EXPECT_EQ(item.Text(), nullptr);
    // An empty text is a text: it must come back as a non-null pointer, distinct from the null set
    // just before.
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

    // The second argument is the outline level and the third the expanded state, which is true
    // when left out.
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
    // Selecting twice needs only one Deselect to undo, so the selection is a flag and not a count.
    item.Select();
    item.Deselect();
    EXPECT_FALSE(item.IsSelected());
    item.SetEnabled(false);
    EXPECT_FALSE(item.IsEnabled());
    item.SetExpanded(false);
    EXPECT_FALSE(item.IsExpanded());
    // None of the state changes above may disturb the text.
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
    // The lengths run from empty to 100 characters, so both texts that fit the 32-byte buffer and
    // one that cannot are covered. longText has to outlive this array, which holds its pointer.
    const char* texts[] = {"", "Cursor1", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", longText.c_str()};
    for (const char* text : texts) {
        BStringItem item(text);
        EXPECT_STREQ(item.Text(), text);
        item.SetText(item.Text());
        EXPECT_STREQ(item.Text(), text) << "given its own text back";
        // Moves one character into the item's own text, or stays on the terminator when the text
        // is empty, since one step further would leave the string. "Cursor1" becomes "ursor1".
        item.SetText(item.Text() + 1 - (text[0] == '\0' ? 1 : 0));
        EXPECT_STREQ(item.Text(), text + (text[0] == '\0' ? 0 : 1)) << "a tail of its own text";
        // Runs through all the texts from whatever state the item is in, so it changes from short
        // to long and from long to short.
        for (const char* other : texts) {
            item.SetText(other);
            EXPECT_STREQ(item.Text(), other);
        }
        // The last text set was the 100-character one, so null here replaces the longest text.
        item.SetText(nullptr);
        EXPECT_EQ(item.Text(), nullptr);
    }
}

} // namespace

TEST(BStringItemTest, UpdateSizesTheRowAndDrawItemFillsIt)
{
    BStringItem item("Row text");
    BFont font(be_plain_font);
    font.SetSize(12);
    // Without a view the width comes from the text, with 8 pixels added; the height is the
    // rounded-up ascent and descent plus 2.
    item.Update(nullptr, &font);
    font_height height;
    font.GetHeight(&height);
    EXPECT_EQ(item.Height(), std::ceil(height.ascent) + std::ceil(height.descent) + 2);
    EXPECT_EQ(item.Width(), font.StringWidth("Row text") + 8);
    // In a list the row is as wide as the list.
    BitmapCanvas list(200, 40, make_color(255, 255, 255));
    item.Update(list.View(), &font);
    EXPECT_EQ(item.Width(), list.View()->Bounds().Width());

    const rgb_color white = make_color(255, 255, 255);
    // BRect edges are inclusive, so a frame of height 16 covers rows 0 to 16. That is why the
    // canvas gets one row more than the item's height.
    const BRect frame(0, 0, 79, item.Height());
    BitmapCanvas canvas(80, int32(item.Height()) + 1, white);
    canvas.View()->SetFont(&font);
    // A colour that differs from the default, so the check after drawing can tell whether DrawItem
    // put the view's high colour back.
    canvas.View()->SetHighColor(0, 128, 0);
    item.DrawItem(canvas.View(), frame);
    // The text hangs from one pixel under the row's top, within the row.
    const BRect ink = canvas.BoundsOfOther(white);
    ASSERT_TRUE(ink.IsValid());
    // The ink starts no further left than 4, half of the 8 pixels added to the text's width.
    EXPECT_GE(ink.left, 4);
    EXPECT_GE(ink.top, 1);
    EXPECT_LE(ink.bottom, frame.bottom - 1);
    EXPECT_EQ(canvas.View()->HighColor(), make_color(0, 128, 0));

    // Selected, the whole row is a band; the text is the same.
    item.Select();
    BitmapCanvas selected(80, int32(item.Height()) + 1, white);
    selected.View()->SetFont(&font);
    item.DrawItem(selected.View(), frame);
    // The top right corner lies clear of the text, so it gives the band's colour; the first and
    // last rows are then compared with it.
    const rgb_color band = selected.Pixel(79, 0);
    EXPECT_TRUE(same_rgb(band, control_look::kSelection));
    EXPECT_TRUE(selected.AllAre(band, 0, 0, 79, 0));
    EXPECT_TRUE(selected.AllAre(band, 0, int32(frame.bottom), 79, int32(frame.bottom)));
    // The ink is measured against the band this time, and an equal box means that selecting the
    // row does not shift its text.
    EXPECT_EQ(selected.BoundsOfOther(band), ink);
}
