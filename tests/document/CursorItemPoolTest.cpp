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
#include "document/RecordStore.h"
#include "model/BitRegion.h"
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
    RecordStore* store = RecordStore::Make(2, CursorListItem::kRecordSize);
    ASSERT_NE(store, nullptr);
    unsigned char* records = store->Data();
    memset(records, 0, 2 * CursorListItem::kRecordSize);
    records[0] = 'A';
    records[CursorListItem::kRecordSize] = 'B';
    const uint64_t first = CursorListItem::ReserveSerials(3);
    void* made[2];
    ASSERT_EQ(CursorListItem::MakeFromStore(store, records, 2, first + 1, made), 2u);
    CursorListItem* reserved[2] = {static_cast<CursorListItem*>(made[0]),
                                   static_cast<CursorListItem*>(made[1])};
    store->Release();
    unsigned char record[CursorListItem::kRecordSize] = {'C'};
    CursorListItem next(record, sizeof(record));
    CursorListItem named("D");
    EXPECT_EQ(reserved[0]->Serial(), first + 1);
    EXPECT_EQ(reserved[1]->Serial(), first + 2);
    EXPECT_GE(next.Serial(), first + 3);
    EXPECT_GT(named.Serial(), next.Serial());
    EXPECT_STREQ(reserved[0]->Text(), "A");
    EXPECT_STREQ(reserved[1]->Text(), "B");
    delete reserved[0];
    delete reserved[1];
}

// The cursors of a store share it: each shows its name and block from there, the store stays
// while any of them lives (deleted on several threads, in any order), and a cursor given a
// name or planes of its own no longer shows the store's.
TEST(CursorItemPoolTest, CursorsShareTheStoreTheyWereReadInto)
{
    const size_t count = 3 * kSlab + 5;
    const size_t size = CursorListItem::kRecordSize;
    RecordStore* store = RecordStore::Make(count, size);
    ASSERT_NE(store, nullptr);
    const unsigned char* blocks[] = {PencilCursor.Data(), HotSpotCursor.Data()};
    for (size_t i = 0; i < count; i++) {
        unsigned char* record = store->Data() + i * size;
        memset(record, 0, size);
        const std::string name = "Cursor" + std::to_string(i);
        memcpy(record, name.data(), name.size());
        memcpy(record + CursorListItem::kNameSize, blocks[i % 2], CursorListItem::kBlockSize);
    }
    std::vector<void*> made(count);
    ASSERT_EQ(CursorListItem::MakeFromStore(store, store->Data(), count,
                                            CursorListItem::ReserveSerials(count), made.data()),
              count);
    store->Release();
    std::vector<CursorListItem*> items;
    for (void* item : made)
        items.push_back(static_cast<CursorListItem*>(item));

    items[1]->SetText("Renamed");
    BitRegion image(CursorListItem::kCellSize);
    image.SetRegion(16, 16, 0);
    items[2]->Image(image);
    for (size_t i = 0; i < count; i++) {
        if (i != 1) {
            ASSERT_STREQ(items[i]->Text(), ("Cursor" + std::to_string(i)).c_str());
        }
        if (i == 2)
            continue;
        unsigned char block[CursorListItem::kBlockSize];
        items[i]->GetCursor(block);
        ASSERT_EQ(memcmp(block, blocks[i % 2], sizeof(block)), 0) << i;
    }
    EXPECT_STREQ(items[1]->Text(), "Renamed");
    unsigned char record[CursorListItem::kRecordSize];
    items[1]->FillRecord(record);
    EXPECT_STREQ(reinterpret_cast<const char*>(record), "Renamed");

    std::vector<std::thread> threads;
    for (int t = 0; t < 3; t++) {
        threads.emplace_back([&items, t, count] {
            for (size_t i = size_t(t); i < count; i += 3)
                delete items[i];
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace
