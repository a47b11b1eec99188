// The untyped pointer list.
#include "platform/support/BList.h"

#include <algorithm>

// Keeps the pointers in a vector, in list order. Methods that take an index check it first and
// answer false or null without changing the list when it is out of range. Removing or replacing an
// item only drops the pointer; what it points to is left to the caller.
BList::BList(int32 blockSize)
{
    if (blockSize > 0)
        fItems.reserve(size_t(blockSize));
}

bool BList::AddItem(void* item, int32 index)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > CountItems())
        return false;
    fItems.insert(fItems.begin() + index, item);
    return true;
}

bool BList::AddList(const BList* list)
{
    if (list == nullptr)
        return false;
    fItems.insert(fItems.end(), list->fItems.begin(), list->fItems.end());
    return true;
}

// Only the first match goes; further copies of the same pointer stay in the list.
bool BList::RemoveItem(void* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    fItems.erase(fItems.begin() + index);
    return true;
}

// A null result can mean a bad index or a stored null pointer.
void* BList::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    void* item = fItems[size_t(index)];
    fItems.erase(fItems.begin() + index);
    return item;
}

bool BList::RemoveItems(int32 index, int32 count)
{
    if (index < 0 || count < 0 || index > CountItems())
        return false;
    // A count past the end is cut: with 5 items, index 3 and count 10 remove the last two.
    int32 end = std::min(CountItems(), index + count);
    fItems.erase(fItems.begin() + index, fItems.begin() + end);
    return true;
}

bool BList::ReplaceItem(int32 index, void* item)
{
    if (index < 0 || index >= CountItems())
        return false;
    fItems[size_t(index)] = item;
    return true;
}

bool BList::MoveItem(int32 from, int32 to)
{
    if (from < 0 || from >= CountItems() || to < 0 || to >= CountItems())
        return false;
    void* item = fItems[size_t(from)];
    fItems.erase(fItems.begin() + from);
    // The target index counts after the removal: moving 0 to 2 in A B C D leaves B C D, then gives
    // B C A D.
    fItems.insert(fItems.begin() + to, item);
    return true;
}

bool BList::SwapItems(int32 a, int32 b)
{
    if (a < 0 || a >= CountItems() || b < 0 || b >= CountItems())
        return false;
    std::swap(fItems[size_t(a)], fItems[size_t(b)]);
    return true;
}

void* BList::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[size_t(index)];
}

void* BList::FirstItem() const
{
    return fItems.empty() ? nullptr : fItems.front();
}

void* BList::LastItem() const
{
    return fItems.empty() ? nullptr : fItems.back();
}

int32 BList::IndexOf(const void* item) const
{
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

void BList::SortItems(int (*compare)(const void*, const void*))
{
    // The comparison gets the addresses of the stored pointers, so it must dereference once to
    // reach an item. Items that compare equal keep their order.
    std::stable_sort(fItems.begin(), fItems.end(),
                     [compare](void* a, void* b) { return compare(&a, &b) < 0; });
}

void BList::DoForEach(bool (*function)(void* item))
{
    // The function must not add or remove items of this list, since that can invalidate the loop's
    // iterators.
    for (void* item : fItems) {
        if (function(item))
            break;
    }
}
