// The warnings about a cursor, from a table of small cursors drawn as pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CursorBlock.h"
#include "model/CursorBlocks.h"
#include "model/CursorWarnings.h"

namespace {

typedef CursorWarnings W;

// A cursor drawn row by row from the top: '#' black and opaque, 'o' white and opaque, 'x' an
// image bit under a clear mask, '.' transparent; rows not given are transparent.
CursorBlock Drawn(const std::vector<std::string>& rows, int column, int row)
{
    CursorBlock block;
    CursorPlane image;
    CursorPlane mask;
    for (size_t r = 0; r < rows.size(); r++) {
        // A row shorter than the grid leaves the rest of its cells clear in both planes, which
        // makes them transparent.
        for (size_t c = 0; c < rows[r].size(); c++) {
            const char cell = rows[r][c];
            image.Bit(int32(r), int32(c), cell == '#' || cell == 'x');
            mask.Bit(int32(r), int32(c), cell == '#' || cell == 'o');
        }
    }
    block.Image(image);
    block.Mask(mask);
    // A BPoint takes x first, so the column comes before the row here, the other way round from
    // Bit above.
    block.HotSpot(BPoint(float(column), float(row)));
    return block;
}

// One row of the table. The expected value is the warning kinds joined by |, and 0 stands for a
// cursor without any warning.
struct Case
{
    const char* name;
    CursorBlock block;
    uint32 expected;
};

const std::string kFullRow(16, '#');
// The strings must stay above the table: objects in one file are constructed in the order they are
// defined, and the table uses both.
const std::string kRightEnd = std::string(15, '.') + "#";

// Without an opaque cell no hot spot warning is expected, as the first two cursors with nothing
// opaque show. The edge warning needs a hot spot on an edge that the drawing does not reach, and
// in a corner one such edge is enough: 15 cells of the top row leave column 15 bare. A hot spot at
// column 40 is taken as column 15.
const Case kCases[] = {
    {"an arrow with its tip on the hot spot", Drawn({"#", "##", "#o#", "#oo#"}, 0, 0), 0},
    {"a cross with the hot spot at its centre",
     Drawn({"", "", "", ".....#", "....###", ".....#"}, 5, 4), 0},
    {"nothing drawn", CursorBlock(), W::kNothingOpaque},
    {"only hidden image bits", Drawn({"", "", "..xx"}, 2, 2),
     W::kNothingOpaque | W::kHiddenImageBits},
    {"the hot spot beside the drawing", Drawn({"", "", "..##"}, 1, 2), W::kHotSpotTransparent},
    {"a white opaque cell under the hot spot counts as drawn", Drawn({"", ".o#"}, 1, 1), 0},
    {"an image bit under a clear mask beside the drawing", Drawn({"", ".#x"}, 1, 1),
     W::kHiddenImageBits},
    {"a hot spot never placed, the drawing in the middle",
     Drawn({"", "", "", "", "....##", "....##"}, 0, 0), W::kHotSpotTransparent | W::kHotSpotOnEdge},
    {"a hot spot on the top row, opaque, the drawing only on it", Drawn({"..#"}, 2, 0), 0},
    {"a hot spot on the left column that the drawing reaches lower down",
     Drawn({"", "", "", "", "", "#"}, 0, 9), W::kHotSpotTransparent},
    {"on the bottom row, which the drawing never reaches",
     Drawn({"", "", "", "", "", "", "", "", "", "", "", "", "", ".....#"}, 5, 15),
     W::kHotSpotTransparent | W::kHotSpotOnEdge},
    {"on the bottom row, opaque", Drawn(std::vector<std::string>(16, "...#"), 3, 15), 0},
    {"in the top right corner: the top row is drawn, the right column is not",
     Drawn({kFullRow.substr(0, 15)}, 15, 0), W::kHotSpotTransparent | W::kHotSpotOnEdge},
    {"in the top right corner, both edges drawn", Drawn({kRightEnd}, 15, 0), 0},
    {"a hot spot beyond the grid counts at its nearest cell", Drawn({"", kRightEnd}, 40, 1), 0},
    {"the built-in cross-hair, hollow at its centre", HotSpotCursor, W::kHotSpotTransparent},
};

class CursorWarningsTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(CursorWarningsTable, FindsExactlyTheFaultsOfTheCursor)
{
    const Case& c = GetParam();
    const CursorWarnings warnings = CursorWarnings::Of(c.block);
    // Compares the whole set, so a warning too many fails just as a missing one does.
    EXPECT_EQ(warnings.Kinds(), c.expected) << c.name;
    EXPECT_EQ(warnings.IsEmpty(), c.expected == 0) << c.name;
    // Asks for each kind singly, so that Has agrees with the bits that Kinds returns.
    for (const W::Kind kind : W::kKinds)
        EXPECT_EQ(warnings.Has(kind), (c.expected & kind) != 0) << c.name << ", kind " << kind;
}

INSTANTIATE_TEST_SUITE_P(Cursors, CursorWarningsTable, ::testing::ValuesIn(kCases));

} // namespace
