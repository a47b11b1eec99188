// The slabs that cursor items live in: slots reused, empty slabs given back, items made on one
// thread and deleted on others, and serial numbers that stay unique.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "document/CursorItemPool.h"
#include "document/CursorListItem.h"
#include "model/CursorBlocks.h"

namespace {

const int kSlab = CursorItemPool::kSlotsPerSlab;

// Items from the pool, the way a document's items are made and deleted.
std::vector<CursorListItem*> MakeItems(int count)
{
    std::vector<CursorListItem*> items;
    for (int i = 0; i < count; i++)
        items.push_back(new CursorListItem(("Cursor" + std::to_string(i)).c_str()));
    return items;
}

TEST(CursorItemPoolTest, SlotsAreReusedAndEmptySlabsGoBack)
{
    if (!CursorItemPool::kServesItems)
        GTEST_SKIP() << "items come from the system's allocator in this build";
    CursorItemPool& pool = CursorItemPool::Shared();
    const size_t usedBefore = pool.Used();
    const size_t slabsBefore = pool.Slabs();

    std::vector<CursorListItem*> items = MakeItems(5 * kSlab);
    EXPECT_EQ(pool.Used(), usedBefore + 5 * kSlab);
    EXPECT_GE(pool.Slabs(), slabsBefore + 4);
    // Every item has its own slot and keeps what it was given.
    std::set<CursorListItem*> distinct(items.begin(), items.end());
    EXPECT_EQ(distinct.size(), items.size());
    for (int i = 0; i < int(items.size()); i++)
        ASSERT_STREQ(items[size_t(i)]->Text(), ("Cursor" + std::to_string(i)).c_str());

    // A freed slot is the next one given.
    CursorListItem* freed = items[size_t(kSlab) + 7];
    delete freed;
    CursorListItem* again = new CursorListItem("Again");
    EXPECT_EQ(again, freed);
    items[size_t(kSlab) + 7] = again;

    // Deleted in an order unlike the one they were made in, the slabs go back but one.
    std::reverse(items.begin(), items.begin() + kSlab);
    for (CursorListItem* item : items)
        delete item;
    EXPECT_EQ(pool.Used(), usedBefore);
    EXPECT_LE(pool.Slabs(), slabsBefore + 1);
}

// An object larger than a slot gets a block of its own, which goes back to the system, and
// leaves the slabs as they were.
TEST(CursorItemPoolTest, AnObjectLargerThanASlotGetsABlockOfItsOwn)
{
    CursorItemPool& pool = CursorItemPool::Shared();
    const size_t usedBefore = pool.Used();
    const size_t size = CursorItemPool::kSlotSize * 3;
    unsigned char* large = static_cast<unsigned char*>(pool.Allocate(size));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % alignof(void*), 0u);
    memset(large, 0xA5, size);
    CursorListItem* item = new CursorListItem("Beside");
    EXPECT_EQ(pool.Used(), usedBefore + (CursorItemPool::kServesItems ? 1 : 0));
    pool.Release(large);
    EXPECT_STREQ(item->Text(), "Beside");
    delete item;
    EXPECT_EQ(pool.Used(), usedBefore);
}

// Items made on one thread and deleted on several others at the same time, while the first
// thread goes on making more, as windows close documents while another one loads.
TEST(CursorItemPoolTest, ItemsMadeOnOneThreadDieOnOthers)
{
    if (!CursorItemPool::kServesItems)
        GTEST_SKIP() << "items come from the system's allocator in this build";
    CursorItemPool& pool = CursorItemPool::Shared();
    const size_t usedBefore = pool.Used();
    const int kThreads = 4;
    std::vector<std::vector<CursorListItem*>> batches;
    for (int t = 0; t < kThreads; t++)
        batches.push_back(MakeItems(2 * kSlab));

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&batches, t] {
            for (CursorListItem* item : batches[size_t(t)])
                delete item;
        });
    }
    std::vector<CursorListItem*> more = MakeItems(3 * kSlab);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.Used(), usedBefore + more.size());
    for (int i = 0; i < int(more.size()); i++)
        ASSERT_STREQ(more[size_t(i)]->Text(), ("Cursor" + std::to_string(i)).c_str());
    for (CursorListItem* item : more)
        delete item;
    EXPECT_EQ(pool.Used(), usedBefore);
}

TEST(CursorItemPoolTest, ReservedSerialsAreNeverGivenAgain)
{
    unsigned char record[CursorListItem::kRecordSize] = {'A'};
    memcpy(record + CursorListItem::kNameSize, PencilCursor, CursorListItem::kBlockSize);
    const uint64_t first = CursorListItem::ReserveSerials(3);
    CursorListItem reserved(record, sizeof(record), first + 1);
    CursorListItem next(record, sizeof(record));
    CursorListItem named("B");
    EXPECT_EQ(reserved.Serial(), first + 1);
    EXPECT_GE(next.Serial(), first + 3);
    EXPECT_GT(named.Serial(), next.Serial());
    EXPECT_STREQ(reserved.Text(), "A");
}

} // namespace
