// Slabs of cursor item slots.
#include "document/CursorItemPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

// Each slot starts with its slab, so that a slot finds its way back without a search; the
// object follows, aligned for a pointer, which is all an item needs (CursorListItem.cpp
// asserts it).
struct CursorItemPool::Slot
{
    Slab* slab;
    Slot* nextFree; // while free; the object's storage otherwise
    unsigned char rest[kSlotSize - sizeof(Slot*)];

    void* Object() { return &nextFree; }
    static Slot* Of(void* object)
    {
        return reinterpret_cast<Slot*>(static_cast<unsigned char*>(object) -
                                       offsetof(Slot, nextFree));
    }
};

struct CursorItemPool::Slab
{
    Slab* previous;
    Slab* next;
    Slot* free;    // slots given back
    uint32_t made; // slots ever handed out from the front of the slab
    uint32_t used; // slots in use
    Slot slots[kSlotsPerSlab];
};

// Constant-initialized and trivially destroyed: no order of static objects can see it unmade.
CursorItemPool CursorItemPool::sShared;

void CursorItemPool::Lock()
{
    while (fLocked.exchange(true, std::memory_order_acquire)) {
        while (fLocked.load(std::memory_order_relaxed))
            std::this_thread::yield();
    }
}

void CursorItemPool::Link(Slab* slab)
{
    slab->previous = nullptr;
    slab->next = fOpen;
    if (fOpen != nullptr)
        fOpen->previous = slab;
    fOpen = slab;
}

void CursorItemPool::Unlink(Slab* slab)
{
    if (slab->previous != nullptr)
        slab->previous->next = slab->next;
    else
        fOpen = slab->next;
    if (slab->next != nullptr)
        slab->next->previous = slab->previous;
    slab->previous = slab->next = nullptr;
}

void* CursorItemPool::Allocate(size_t size)
{
    // An object larger than a slot (a kind of item made later) gets a block of its own, with
    // the same header, marked by having no slab.
    if (size > kSlotSize) {
        Slot* single = static_cast<Slot*>(malloc(offsetof(Slot, nextFree) + size));
        if (single == nullptr)
            return nullptr;
        single->slab = nullptr;
        return single->Object();
    }
    Lock();
    void* object = Take();
    Unlock();
    return object;
}

size_t CursorItemPool::Allocate(size_t size, void** slots, size_t count)
{
    if (size > kSlotSize) {
        size_t given = 0;
        while (given < count && (slots[given] = Allocate(size)) != nullptr)
            given++;
        return given;
    }
    // Slots given back are taken one by one; slots never used yet are taken as a run from the
    // front of a slab, and their headers written only after the lock is let go: writing them
    // is a first touch of new memory, which threads loading at once should not wait for.
    struct Run
    {
        Slab* slab;
        uint32_t first;
        uint32_t count;
    };
    const size_t kRuns = 8;
    Run runs[kRuns];
    size_t runCount = 0;
    size_t given = 0;
    Lock();
    while (given < count) {
        Slab* slab = fOpen;
        if (slab != nullptr && slab->free == nullptr && runCount < kRuns) {
            const uint32_t take =
                uint32_t(std::min<size_t>(count - given, kSlotsPerSlab - slab->made));
            runs[runCount++] = Run{slab, slab->made, take};
            for (uint32_t i = 0; i < take; i++)
                slots[given++] = slab->slots[slab->made + i].Object();
            slab->made += take;
            slab->used += take;
            fUsed += take;
            if (slab->made == kSlotsPerSlab)
                Unlink(slab);
            continue;
        }
        // A slot given back, or the first of a new slab.
        void* object = Take();
        if (object == nullptr)
            break;
        slots[given++] = object;
    }
    Unlock();
    for (size_t r = 0; r < runCount; r++) {
        for (uint32_t i = 0; i < runs[r].count; i++)
            runs[r].slab->slots[runs[r].first + i].slab = runs[r].slab;
    }
    return given;
}

void* CursorItemPool::Take()
{
    Slab* slab = fOpen;
    if (slab == nullptr) {
        slab = fSpare;
        fSpare = nullptr;
        if (slab == nullptr) {
            slab = static_cast<Slab*>(malloc(sizeof(Slab)));
            if (slab == nullptr)
                return nullptr;
            slab->free = nullptr;
            slab->made = 0;
            slab->used = 0;
            fSlabs++;
        }
        Link(slab);
    }
    Slot* slot = slab->free;
    if (slot != nullptr)
        slab->free = slot->nextFree;
    else
        slot = &slab->slots[slab->made++];
    slot->slab = slab;
    slab->used++;
    fUsed++;
    if (slab->free == nullptr && slab->made == kSlotsPerSlab)
        Unlink(slab);
    return slot->Object();
}

void CursorItemPool::Release(void* object)
{
    if (object == nullptr)
        return;
    Slot* slot = Slot::Of(object);
    if (slot->slab == nullptr) {
        free(slot);
        return;
    }
    Lock();
    Slab* slab = slot->slab;
    const bool wasFull = slab->free == nullptr && slab->made == kSlotsPerSlab;
    slot->nextFree = slab->free;
    slab->free = slot;
    slab->used--;
    fUsed--;
    if (wasFull)
        Link(slab);
    if (slab->used > 0) {
        Unlock();
        return;
    }
    // Empty: the slab is kept as the spare (its slots start again from the front) or freed.
    Unlink(slab);
    if (fSpare == nullptr) {
        slab->free = nullptr;
        slab->made = 0;
        fSpare = slab;
        Unlock();
        return;
    }
    fSlabs--;
    Unlock();
    free(slab);
}

size_t CursorItemPool::Used()
{
    Lock();
    const size_t used = fUsed;
    Unlock();
    return used;
}

size_t CursorItemPool::Slabs()
{
    Lock();
    const size_t slabs = fSlabs;
    Unlock();
    return slabs;
}
