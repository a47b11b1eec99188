// An ordered list of untyped pointers that does not own what it holds.
#pragma once

#include <vector>

#include "platform/support/SupportDefs.h"

class BList
{
public:
    BList() = default;
    explicit BList(int32 blockSize);
    BList(const BList& other) = default;
    BList& operator=(const BList& other) = default;
    virtual ~BList() = default;

    // Appending is kept inline: a document of 100,000 cursors appends them one by one.
    bool AddItem(void* item)
    {
        fItems.push_back(item);
        return true;
    }
    bool AddItem(void* item, int32 index);
    bool AddList(const BList* list);
    bool RemoveItem(void* item);
    void* RemoveItem(int32 index);
    bool RemoveItems(int32 index, int32 count);
    bool ReplaceItem(int32 index, void* item);
    bool MoveItem(int32 from, int32 to);
    bool SwapItems(int32 a, int32 b);
    void MakeEmpty() { fItems.clear(); }

    void* ItemAt(int32 index) const;
    void* FirstItem() const;
    void* LastItem() const;
    void** Items() { return fItems.data(); }
    void* const* Items() const { return fItems.data(); }
    bool HasItem(const void* item) const { return IndexOf(item) >= 0; }
    int32 IndexOf(const void* item) const;
    int32 CountItems() const { return int32(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }

    // Sorts with a comparison of two pointers to items, as qsort takes it.
    void SortItems(int (*compare)(const void*, const void*));
    // Calls the function for every item until it returns true.
    void DoForEach(bool (*function)(void* item));

private:
    std::vector<void*> fItems;
};
