// Named cursors without a list: the name, the record, the planes made from the block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "colors/ColorConstants.h"
#include "document/NamedCursor.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"

namespace {

std::string RecordOf(const NamedCursor& cursor)
{
    unsigned char record[NamedCursor::kRecordSize];
    cursor.FillRecord(record);
    return std::string(reinterpret_cast<const char*>(record), sizeof(record));
}

std::string RecordOf(const std::string& name, const CursorBlock& block)
{
    std::string record = name;
    record.resize(NamedCursor::kNameSize, '\0');
    return record + std::string(reinterpret_cast<const char*>(block.Data()), CursorBlock::kSize);
}

TEST(NamedCursor, TheNameIsItsOwnCopy)
{
    char name[] = "Pencil";
    NamedCursor cursor(name);
    name[0] = 'X';
    EXPECT_STREQ(cursor.Name(), "Pencil");
    // Its own name given back, and a name after a record's.
    cursor.Name(cursor.Name());
    EXPECT_STREQ(cursor.Name(), "Pencil");
    const std::string record = RecordOf("Cross", HotSpotCursor);
    cursor.ReadRecord(reinterpret_cast<const unsigned char*>(record.data()), record.size());
    EXPECT_STREQ(cursor.Name(), "Cross");
    cursor.Name("Renamed");
    EXPECT_EQ(RecordOf(cursor), RecordOf("Renamed", HotSpotCursor));
    cursor.Name(nullptr);
    EXPECT_EQ(cursor.Name(), nullptr);
    EXPECT_EQ(RecordOf(cursor), RecordOf("", HotSpotCursor));
}

TEST(NamedCursor, TheRecordIsTheCursorUntilAPlaneIsAssigned)
{
    const std::string record = RecordOf("Pencil", PencilCursor);
    NamedCursor cursor(nullptr);
    cursor.ReadRecord(reinterpret_cast<const unsigned char*>(record.data()), record.size());
    EXPECT_EQ(RecordOf(cursor), record);

    // The planes made from the block: a 16 x 16 image with the hot spot, and its mask.
    const BitRegion& image = cursor.Image();
    EXPECT_EQ(image.Width(), 16);
    EXPECT_TRUE(image.IsCursor());
    EXPECT_TRUE(image.ShowGrid());
    EXPECT_TRUE(cursor.Mask().ShowGrid());
    EXPECT_EQ(image.HotSpot(), PencilCursor.HotSpot());
    EXPECT_EQ(CursorBlock::FromPlanes(image, cursor.Mask()), PencilCursor);

    // An image assigned makes the planes the cursor, the preview form with them.
    BitRegion changed(image);
    changed.ClearColor();
    cursor.Image(changed);
    CursorBlock block;
    cursor.GetCursor(block);
    EXPECT_EQ(block, CursorBlock::FromPlanes(changed, cursor.Mask()));
    EXPECT_NE(block, PencilCursor);
    unsigned char bits[256];
    cursor.FillBitmap(bits);
    for (unsigned char bit : bits)
        ASSERT_EQ(bit, 255);
}

TEST(NamedCursor, ANewCursorIsEmptyAndWhite)
{
    NamedCursor cursor("New");
    EXPECT_EQ(cursor.Image().Width(), 0);
    unsigned char bits[256];
    memset(bits, 0, sizeof(bits));
    cursor.FillBitmap(bits);
    for (unsigned char bit : bits)
        ASSERT_EQ(bit, 255);
    NamedCursor other("Other");
    EXPECT_NE(cursor.Serial(), other.Serial());
}

} // namespace
