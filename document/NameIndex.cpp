// The table of a document's names: linear probing over a power of two of slots.
#include "document/NameIndex.h"

#include <cstring>

#include "document/CursorListItem.h"

namespace {

// Its address marks a slot whose item was removed; no item ever has it.
const char kRemovedMark = 0;

// A cursor without text is indexed under the empty name, so hashing and comparing need no test for
// null.
const char* NameOf(const CursorListItem* item)
{
    const char* text = item->Text();
    return text != nullptr ? text : "";
}

} // namespace

// The mark is compared by address alone: each walk that reads names or moves slots tests for it
// first, since no cursor lies behind it.
const CursorListItem* const NameIndex::kRemoved =
    reinterpret_cast<const CursorListItem*>(&kRemovedMark);

NameIndex::NameIndex() : fLive(0), fUsed(0) {}

// The product wraps modulo 2^32, as unsigned arithmetic does; an empty name gives the starting
// value.
uint32_t NameIndex::Hash(const char* name)
{
    // FNV-1a.
    uint32_t hash = 2166136261u;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(name); *at != 0; at++)
        hash = (hash ^ *at) * 16777619u;
    return hash;
}

void NameIndex::Clear(size_t count)
{
    // The size doubles until count fills at most half of it: 8 items keep 16 slots, 100 get 256. A
    // power of two lets a mask stand in for the remainder.
    size_t size = 16;
    while (size < count * 2)
        size *= 2;
    fSlots.assign(size, Slot{nullptr, 0});
    fLive = 0;
    fUsed = 0;
}

void NameIndex::Build(BListItem* const* items, size_t count)
{
    Clear(count);
    auto cursor = [items](size_t i) { return static_cast<const CursorListItem*>(items[i]); };
    const size_t kAhead = 16;
    // The hashes are kept from the first pass, so that placing the items in the second reads no
    // name again.
    std::vector<uint32_t> hashes(count);
    for (size_t i = 0; i < count; i++) {
        // The item is fetched twice as far ahead as its name, because finding the name's address
        // already reads the item.
        if (i + 2 * kAhead < count)
            __builtin_prefetch(items[i + 2 * kAhead]);
        if (i + kAhead < count)
            __builtin_prefetch(cursor(i + kAhead)->Text());
        hashes[i] = Hash(NameOf(cursor(i)));
    }
    const size_t mask = fSlots.size() - 1;
    for (size_t i = 0; i < count; i++) {
        if (i + kAhead < count)
            __builtin_prefetch(&fSlots[hashes[i + kAhead] & mask], 1);
        size_t at = hashes[i] & mask;
        // A table just cleared holds no removed marks, so the first null slot is the place; equal
        // names simply take further slots.
        while (fSlots[at].item != nullptr)
            at = (at + 1) & mask;
        fSlots[at] = Slot{cursor(i), hashes[i]};
    }
    fLive = count;
    fUsed = count;
}

void NameIndex::Reserve(size_t live)
{
    // Removed slots count here, as they lengthen walks too. With 16 slots, 8 used ones force a new
    // table: 8 live items lead to 32 slots, but 3 live and 5 removed ones to 16 clean slots.
    if (!fSlots.empty() && (fUsed + 1) * 2 <= fSlots.size())
        return;
    std::vector<Slot> old;
    old.swap(fSlots);
    Clear(live + 1);
    for (const Slot& slot : old) {
        // The stored hash places the slot again without reading the item's name.
        if (slot.item != nullptr && slot.item != kRemoved) {
            const size_t mask = fSlots.size() - 1;
            size_t at = slot.hash & mask;
            while (fSlots[at].item != nullptr)
                at = (at + 1) & mask;
            fSlots[at] = slot;
            fLive++;
            fUsed++;
        }
    }
}

void NameIndex::Add(const CursorListItem* item)
{
    Reserve(fLive + 1);
    const uint32_t hash = Hash(NameOf(item));
    const size_t mask = fSlots.size() - 1;
    // The first removed slot on the way is taken again, so a name that comes and goes (a
    // paste undone by a cut) never lengthens the run of slots that its lookups walk.
    size_t at = hash & mask;
    while (fSlots[at].item != nullptr && fSlots[at].item != kRemoved)
        at = (at + 1) & mask;
    // A removed slot taken again was counted in fUsed when it was first filled.
    if (fSlots[at].item == nullptr)
        fUsed++;
    fSlots[at] = Slot{item, hash};
    fLive++;
}

void NameIndex::Remove(const CursorListItem* item)
{
    if (fSlots.empty())
        return;
    const uint32_t hash = Hash(NameOf(item));
    const size_t mask = fSlots.size() - 1;
    for (size_t at = hash & mask; fSlots[at].item != nullptr; at = (at + 1) & mask) {
        if (fSlots[at].item == item) {
            // The slot is marked, not set to null: a null would end the walk before items that
            // were placed past it. fUsed therefore stays as it is.
            fSlots[at].item = kRemoved;
            fLive--;
            return;
        }
    }
}

int32_t NameIndex::Count(const char* name) const
{
    if (fSlots.empty())
        return 0;
    const uint32_t hash = Hash(name);
    const size_t mask = fSlots.size() - 1;
    int32_t count = 0;
    // The walk ends because at least half of the slots are null. Equal hashes are only a hint, so
    // the names are compared as well.
    for (size_t at = hash & mask; fSlots[at].item != nullptr; at = (at + 1) & mask) {
        const Slot& slot = fSlots[at];
        if (slot.item != kRemoved && slot.hash == hash && strcmp(NameOf(slot.item), name) == 0)
            count++;
    }
    return count;
}
