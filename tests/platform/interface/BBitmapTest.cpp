// Tests of BBitmap: row layout per colour space, creation failures, and copying bits in.
#include "platform/interface/BBitmap.h"
#include "platform/interface/BView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One creation and the layout it must give. Width and height count pixels, while bytesPerRow is
// the row length after padding to a multiple of four.
struct LayoutCase
{
    color_space space;
    int32 width;
    int32 height;
    int32 bytesPerRow;
};

TEST(BBitmapTest, RowsArePaddedToFourBytes)
{
    // The widths fall on both sides of a multiple of four: 15 bytes round up to 16, 17 to 20 and 1
    // to 4. A row of 32-bit pixels, such as 3 pixels in 12 bytes, is a multiple already and gets
    // no padding.
    const LayoutCase cases[] = {
        {B_CMAP8, 16, 16, 16}, {B_CMAP8, 15, 16, 16}, {B_CMAP8, 17, 2, 20},
        {B_CMAP8, 1, 1, 4},    {B_GRAY8, 5, 3, 8},    {B_RGB32, 16, 16, 64},
        {B_RGB32, 3, 2, 12},   {B_RGB32, 1, 1, 4},    {B_RGBA32, 7, 1, 28},
    };
    for (const LayoutCase& c : cases) {
        // The right and bottom edges of a BRect belong to it, so a width of 16 pixels ends at 15.
        BBitmap bitmap(BRect(0, 0, float(c.width - 1), float(c.height - 1)), c.space);
        ASSERT_EQ(bitmap.InitCheck(), B_OK) << c.space << " " << c.width;
        EXPECT_EQ(bitmap.BytesPerRow(), c.bytesPerRow) << c.space << " " << c.width;
        EXPECT_EQ(bitmap.BitsLength(), c.bytesPerRow * c.height) << c.space << " " << c.width;
        EXPECT_EQ(bitmap.ColorSpace(), c.space);
    }
}

TEST(BBitmapTest, BoundsStartAtTheOrigin)
{
    // From 10 to 25 and from 20 to 35, edges included, is 16 x 16 pixels. The bitmap keeps that
    // size but not the position.
    BBitmap bitmap(BRect(10, 20, 25, 35), B_CMAP8);
    ASSERT_TRUE(bitmap.IsValid());
    EXPECT_EQ(bitmap.Bounds(), BRect(0, 0, 15, 15));
    EXPECT_EQ(bitmap.BitsLength(), 256);
}

TEST(BBitmapTest, ExplicitRowLength)
{
    // Sixteen one-byte pixels need 16 bytes, so a longer row of 32 is taken as asked, and two such
    // rows make 64.
    BBitmap wide(BRect(0, 0, 15, 1), 0, B_CMAP8, 32);
    ASSERT_EQ(wide.InitCheck(), B_OK);
    EXPECT_EQ(wide.BytesPerRow(), 32);
    EXPECT_EQ(wide.BitsLength(), 64);
    // Sixteen pixels of four bytes need 64 bytes. A row length of 32 is refused, not quietly
    // enlarged.
    BBitmap narrow(BRect(0, 0, 15, 1), 0, B_RGB32, 32);
    EXPECT_EQ(narrow.InitCheck(), B_BAD_VALUE);
}

TEST(BBitmapTest, InvalidCreationLeavesNoBits)
{
    BBitmap empty(BRect(), B_CMAP8);
    BBitmap noSpace(BRect(0, 0, 15, 15), B_NO_COLOR_SPACE);
    // A single row would take about 4e9 bytes, more than an int32 length can hold, so the size has
    // to be checked before it is multiplied out.
    BBitmap huge(BRect(0, 0, 1e9f, 1e9f), B_RGB32);
    for (const BBitmap* bitmap : {&empty, &noSpace, &huge}) {
        EXPECT_EQ(bitmap->InitCheck(), B_BAD_VALUE);
        EXPECT_FALSE(bitmap->IsValid());
        EXPECT_EQ(bitmap->Bits(), nullptr);
        EXPECT_EQ(bitmap->BitsLength(), 0);
    }
    const uint8 data[4] = {};
    // The data, length and offset are good here, so the status must tell of the bitmap that was
    // not created, not of a bad argument.
    BBitmap bad(BRect(), B_CMAP8);
    EXPECT_EQ(bad.SetBits(data, 4, 0, B_CMAP8), B_NO_INIT);
}

TEST(BBitmapTest, FlagsOfTheBooleanConstructor)
{
    BBitmap plain(BRect(0, 0, 15, 15), B_CMAP8, false, false);
    // This one has 32-bit pixels because a bitmap that accepts views is refused in the 8-bit
    // spaces.
    BBitmap both(BRect(0, 0, 15, 15), B_RGB32, true, true);
    EXPECT_EQ(plain.Flags(), 0u);
    EXPECT_EQ(both.Flags(), B_BITMAP_ACCEPTS_VIEWS | B_BITMAP_IS_CONTIGUOUS);
}

TEST(BBitmapTest, NewBitsAreZeroOrWhite)
{
    BBitmap black(BRect(0, 0, 3, 3), 0, B_RGB32);
    BBitmap white(BRect(0, 0, 3, 3), B_BITMAP_CLEAR_TO_WHITE, B_RGB32);
    // 4 x 4 pixels of four bytes make 64. White is 0xFF in all four bytes of a pixel, alpha
    // included; a colour-mapped bitmap needs a palette index instead.
    const std::vector<uint8> zeros(64, 0), ones(64, 0xFF);
    ASSERT_EQ(black.BitsLength(), 64);
    EXPECT_EQ(memcmp(black.Bits(), zeros.data(), 64), 0);
    EXPECT_EQ(memcmp(white.Bits(), ones.data(), 64), 0);
}

// The bits of a 16 x 16 B_CMAP8 bitmap after SetBits with a run of 1, 2, 3 ... bytes.
std::vector<uint8> BitsAfterSetBits(int32 length, int32 offset, status_t expected)
{
    BBitmap bitmap(BRect(0, 0, 15, 15), B_CMAP8);
    // A negative length still gets one byte of data, so that SetBits has a real pointer and must
    // refuse the length itself.
    std::vector<uint8> data(size_t(length > 0 ? length : 1));
    // The values wrap: byte 254 holds 255, byte 255 holds 0 and byte 256 holds 1.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = uint8(i + 1);
    EXPECT_EQ(bitmap.SetBits(data.data(), length, offset, B_CMAP8), expected);
    // The bits belong to the bitmap, which goes away on return, so the caller gets a copy.
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    return std::vector<uint8>(bits, bits + bitmap.BitsLength());
}

struct SetBitsCase
{
    const char* name;
    int32 length;
    int32 offset;
    status_t status;
    int32 firstWritten; // where the run lands
    int32 written;      // how many bytes of it land
};

TEST(BBitmapTest, SetBitsCopiesFromTheOffsetClippedToTheBitmap)
{
    // The bitmap has 256 bytes. A run of 20 at offset 250 keeps its first 6; offset 256 is the end
    // and is accepted with nothing to copy, while 257 is an error.
    const SetBitsCase cases[] = {
        {"whole", 256, 0, B_OK, 0, 256},
        {"at an offset", 20, 10, B_OK, 10, 20},
        {"clipped at the end", 20, 250, B_OK, 250, 6},
        {"longer than the bitmap", 300, 0, B_OK, 0, 256},
        {"at the very end", 5, 256, B_OK, 256, 0},
        {"past the end", 5, 257, B_BAD_VALUE, 0, 0},
        {"negative offset", 5, -1, B_BAD_VALUE, 0, 0},
        {"negative length", -1, 0, B_BAD_VALUE, 0, 0},
    };
    for (const SetBitsCase& c : cases) {
        const std::vector<uint8> bits = BitsAfterSetBits(c.length, c.offset, c.status);
        ASSERT_EQ(bits.size(), 256u);
        for (int32 i = 0; i < 256; i++) {
            // Bytes outside the run must still hold the zero they were created with. For the
            // clipped case, bytes 250 to 255 must be 1 to 6.
            const bool inRun = i >= c.firstWritten && i < c.firstWritten + c.written;
            const uint8 expected = inRun ? uint8(i - c.firstWritten + 1) : 0;
            ASSERT_EQ(bits[size_t(i)], expected) << c.name << " at " << i;
        }
    }
}

TEST(BBitmapTest, SetBitsRefusesOtherSpacesAndNullData)
{
    BBitmap bitmap(BRect(0, 0, 15, 15), B_CMAP8);
    const std::vector<uint8> data(1024, 7);
    // 1024 bytes are just what 16 x 16 pixels of B_RGB32 take, yet the call is refused because the
    // space differs from the bitmap's.
    EXPECT_EQ(bitmap.SetBits(data.data(), 1024, 0, B_RGB32), B_BAD_VALUE);
    EXPECT_EQ(bitmap.SetBits(nullptr, 16, 0, B_CMAP8), B_BAD_VALUE);
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    // The data is full of sevens, so a refused call that had copied something would show here.
    EXPECT_EQ(std::count(bits, bits + 256, 0), 256);
}

TEST(BBitmapTest, ImportBitsCopiesPixelsAcrossRowPadding)
{
    // The source has three pixels in rows of 8 bytes, and the nines mark its padding.
    BBitmap source(BRect(0, 0, 2, 1), 0, B_CMAP8, 8);
    const uint8 rows[16] = {1, 2, 3, 9, 9, 9, 9, 9, 4, 5, 6, 9, 9, 9, 9, 9};
    ASSERT_EQ(source.SetBits(rows, 16, 0, B_CMAP8), B_OK);
    BBitmap target(BRect(0, 0, 2, 1), B_CMAP8);
    ASSERT_EQ(target.BytesPerRow(), 4);
    ASSERT_EQ(target.ImportBits(&source), B_OK);
    // Copying 8 bytes straight through would bring nines along and lose 4, 5 and 6. Going row by
    // row leaves the target's own padding byte at zero.
    const uint8 expected[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(memcmp(target.Bits(), expected, 8), 0);

    BBitmap otherSize(BRect(0, 0, 3, 1), B_CMAP8);
    // B_GRAY8 also has one byte a pixel and the size matches, but the spaces must be equal.
    BBitmap otherSpace(BRect(0, 0, 2, 1), B_GRAY8);
    EXPECT_EQ(otherSize.ImportBits(&source), B_BAD_VALUE);
    EXPECT_EQ(otherSpace.ImportBits(&source), B_BAD_VALUE);
    EXPECT_EQ(target.ImportBits(nullptr), B_BAD_VALUE);
}

TEST(BBitmapTest, ACursorPreviewStaysSmall)
{
    // A document holds one preview per cursor, and documents of 100,000 cursors are expected.
    BBitmap preview(BRect(0, 0, 15, 15), B_CMAP8);
    // The pixels take 256 bytes, which leaves 64 for the object itself, so a new member in BBitmap
    // can break this limit.
    EXPECT_LE(sizeof(BBitmap) + size_t(preview.BitsLength()), 320u);
}

} // namespace

TEST(BBitmapTest, ViewsDrawOnlyIntoBitmapsOf32BitPixels)
{
    EXPECT_EQ(BBitmap(BRect(0, 0, 15, 15), B_CMAP8, true).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BBitmap(BRect(0, 0, 15, 15), B_GRAY8, true).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BBitmap(BRect(0, 0, 15, 15), B_RGBA32, true).InitCheck(), B_OK);

    // A bitmap made without views takes none.
    BBitmap plain(BRect(0, 0, 15, 15), B_RGB32);
    // The view lives on the stack. The refused AddChild must leave it without an owner, since a
    // bitmap deletes the views it holds.
    BView view(BRect(0, 0, 15, 15), "view", B_FOLLOW_ALL, B_WILL_DRAW);
    plain.AddChild(&view);
    EXPECT_EQ(plain.CountChildren(), 0);
    EXPECT_EQ(view.Bitmap(), nullptr);
}

TEST(BBitmapTest, ABitmapDeletesItsViews)
{
    struct Counted : BView
    {
        explicit Counted(int* deleted)
            : BView(BRect(0, 0, 3, 3), "counted", B_FOLLOW_ALL, B_WILL_DRAW), fDeleted(deleted)
        {
        }
        ~Counted() override { ++*fDeleted; }
        int* fDeleted;
    };
    int deleted = 0;
    {
        BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32, true);
        // Both views come from new because the bitmap takes ownership of the tree.
        Counted* top = new Counted(&deleted);
        bitmap.AddChild(top);
        top->AddChild(new Counted(&deleted));
        // The nested view is not counted: CountChildren gives direct children, though Bitmap() is
        // found from deeper down too.
        EXPECT_EQ(bitmap.CountChildren(), 1);
        EXPECT_EQ(bitmap.ChildAt(0), top);
        EXPECT_EQ(top->ChildAt(0)->Bitmap(), &bitmap);
        // A view already in a bitmap is not added twice.
        bitmap.AddChild(top);
        EXPECT_EQ(bitmap.CountChildren(), 1);
    }
    // The end of the inner scope destroyed the bitmap, which deleted top, and with it the nested
    // view.
    EXPECT_EQ(deleted, 2);
}

TEST(BBitmapTest, AColourMappedBitmapClearedToWhiteTakesThePalettesOwnWhite)
{
    BBitmap white(BRect(0, 0, 3, 3), B_BITMAP_CLEAR_TO_WHITE, B_CMAP8);
    const uint8* bits = static_cast<const uint8*>(white.Bits());
    // A byte here is an index into the palette, so white is found through the system colours and
    // the first pixel serves as the model for the rest.
    const uint8 index = bits[0];
    // Not the transparent index, which would vanish when drawn with B_OP_OVER.
    EXPECT_NE(index, B_TRANSPARENT_MAGIC_CMAP8);
    EXPECT_EQ(system_colors()->color_list[index], make_color(255, 255, 255));
    for (int32 i = 0; i < white.BitsLength(); i++)
        ASSERT_EQ(bits[i], index);
}
