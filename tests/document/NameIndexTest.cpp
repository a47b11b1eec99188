// The index of a document's names counts what reading every name would, through growth,
// removals, renames and names borne twice.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/CursorListItem.h"
#include "document/NameIndex.h"

namespace {

int32_t CountByReading(const std::vector<std::unique_ptr<CursorListItem>>& items,
                       const std::string& name)
{
    int32_t count = 0;
    for (const auto& item : items)
        count += name == item->Text() ? 1 : 0;
    return count;
}

TEST(NameIndexTest, CountsAsReadingEveryNameWouldThroughEveryChange)
{
    NameIndex index;
    EXPECT_EQ(index.Count("Arrow"), 0);
    std::vector<std::unique_ptr<CursorListItem>> items;
    std::mt19937 random(7);
    // Few names, so that many are borne more than once; enough items that the table grows
    // again and again, with removals and renames in between.
    auto nameOf = [&] { return "Cursor" + std::to_string(random() % 300); };
    for (int step = 0; step < 5000; step++) {
        const unsigned action = random() % 4;
        if (action <= 1 || items.empty()) {
            items.emplace_back(new CursorListItem(nameOf().c_str()));
            index.Add(items.back().get());
        } else if (action == 2) {
            const size_t at = random() % items.size();
            index.Remove(items[at].get());
            items.erase(items.begin() + long(at));
        } else {
            CursorListItem* item = items[random() % items.size()].get();
            index.Remove(item);
            item->SetText(nameOf().c_str());
            index.Add(item);
        }
    }
    ASSERT_GT(items.size(), 1000u);
    for (int n = 0; n < 320; n++) {
        const std::string name = "Cursor" + std::to_string(n);
        EXPECT_EQ(index.Count(name.c_str()), CountByReading(items, name)) << name;
    }
    EXPECT_EQ(index.Count(""), 0);
    EXPECT_EQ(index.Count("Cursor"), 0);

    // Removing what is not in the table changes nothing; an emptied table holds nothing.
    CursorListItem stranger("Cursor1");
    const int32_t before = index.Count("Cursor1");
    index.Remove(&stranger);
    EXPECT_EQ(index.Count("Cursor1"), before);
    index.Clear();
    EXPECT_EQ(index.Count("Cursor1"), 0);
    index.Add(&stranger);
    EXPECT_TRUE(index.Contains("Cursor1"));
    EXPECT_FALSE(index.Contains("Cursor10"));

    // Built at once from a list, the table counts the same, and takes changes after it.
    std::vector<BListItem*> list;
    for (const auto& item : items)
        list.push_back(item.get());
    index.Build(list.data(), list.size());
    for (int n = 0; n < 320; n++) {
        const std::string name = "Cursor" + std::to_string(n);
        EXPECT_EQ(index.Count(name.c_str()), CountByReading(items, name)) << name;
    }
    index.Remove(items.front().get());
    const std::string first = items.front()->Text();
    const int32_t left = CountByReading(items, first) - 1;
    EXPECT_EQ(index.Count(first.c_str()), left);
    index.Add(&stranger);
    EXPECT_EQ(index.Count("Cursor1"),
              CountByReading(items, "Cursor1") + 1 - (first == "Cursor1" ? 1 : 0));
    index.Build(list.data(), 0);
    EXPECT_FALSE(index.Contains(first.c_str()));
}

} // namespace
