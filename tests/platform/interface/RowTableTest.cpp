// Row tables: after any mix of insertions, removals and height changes (across the blocks'
// seams, into a block until it splits, out of one until it goes), every top, the height of the
// whole and the row found at each point are those that adding the heights up one by one gives;
// tops past 2^24 are exact.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/interface/RowTable.h"

namespace {

// The tops as adding the heights up one by one gives them, and the table checked against them.
void ExpectMatches(const RowTable& table, const std::vector<float>& heights, const char* step)
{
    SCOPED_TRACE(step);
    ASSERT_EQ(heights.size(), table.Count());
    double top = 0;
    for (size_t i = 0; i < heights.size(); i++) {
        ASSERT_EQ(top, table.Top(i)) << i;
        ASSERT_EQ(heights[i], table.Height(i)) << i;
        ASSERT_EQ(i, table.RowAt(top)) << i;
        ASSERT_EQ(i, table.RowAt(top + heights[i])) << i;
        top += double(heights[i]) + 1;
    }
    EXPECT_EQ(top, table.Total());
    EXPECT_EQ(top, table.Top(heights.size()));
}

TEST(RowTableTest, EveryChangeKeepsTheTopsThatTheHeightsAddUpTo)
{
    RowTable table;
    std::vector<float> heights;
    ExpectMatches(table, heights, "empty");

    struct Step
    {
        const char* what;
        size_t at; // counted back from the end when fromEnd is set
        bool fromEnd;
        std::vector<float> added;
    };
    // Blocks hold some 1,024 rows: these land on their seams, split them and empty them.
    const Step inserts[] = {
        {"many at once", 0, false, std::vector<float>(5000, 16)},
        {"one at the start", 0, false, {30}},
        {"one at a seam", 1024, false, {5}},
        {"one just after it", 1026, false, {7}},
        {"one at the end", 0, true, {2}},
        {"a block's worth inside", 3000, false, std::vector<float>(2100, 4)},
        {"sizes of their own", 2048, false, {1, 2, 3, 0}},
        {"before the last", 1, true, {9, 9}},
    };
    for (const Step& step : inserts) {
        const size_t at = step.fromEnd ? heights.size() - step.at : step.at;
        const std::vector<float>& added = step.added;
        if (added.size() > 1 && added.front() == added.back())
            table.Insert(at, added.size(), added.front());
        else
            table.Insert(at, added.data(), added.size());
        heights.insert(heights.begin() + long(at), added.begin(), added.end());
        ExpectMatches(table, heights, step.what);
    }

    // Removals and new heights at random places, with a block emptied on the way.
    std::mt19937 random(7);
    for (int round = 0; round < 300; round++) {
        const size_t at = random() % heights.size();
        if (round % 3 == 0) {
            const float height = float(random() % 40);
            EXPECT_EQ(height != heights[at], table.SetHeight(at, height));
            heights[at] = height;
        } else {
            table.Erase(at);
            heights.erase(heights.begin() + long(at));
        }
        if (round % 50 == 0)
            ExpectMatches(table, heights, "random changes");
    }
    for (int i = 0; i < 1100; i++) {
        table.Erase(10);
        heights.erase(heights.begin() + 10);
    }
    ExpectMatches(table, heights, "a block's worth and more removed");

    std::vector<float> refreshed(heights.size());
    for (size_t i = 0; i < refreshed.size(); i++)
        refreshed[i] = i >= 500 ? float(i % 5) : heights[i];
    EXPECT_TRUE(table.Refresh(500, [&](size_t i) { return refreshed[i]; }));
    EXPECT_FALSE(table.Refresh(0, [&](size_t i) { return refreshed[i]; }));
    ExpectMatches(table, refreshed, "refreshed");

    table.Clear();
    ExpectMatches(table, {}, "cleared");
    table.Insert(0, 1, 16);
    ExpectMatches(table, {16}, "after clearing");
}

TEST(RowTableTest, TopsOfAMillionRowsAreExact)
{
    RowTable table;
    table.Insert(0, 1000000, 16);
    EXPECT_EQ(17000000.0, table.Total());
    for (size_t row : {986895u, 986896u, 999999u}) {
        EXPECT_EQ(double(row) * 17, table.Top(row)) << row;
        EXPECT_EQ(row, table.RowAt(double(row) * 17 + 16)) << row;
    }
    // A row removed near the top moves every later one up by its 17 units.
    table.Erase(3);
    EXPECT_EQ(999998.0 * 17, table.Top(999998));
    EXPECT_EQ(999998u, table.RowAt(999998.0 * 17));
}

} // namespace
