// The memory of cursor items: large slabs cut into item-sized slots, so that loading a document
// of 100,000 cursors costs a few hundred allocations instead of one a cursor.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TALLIS_ITEMS_FROM_SYSTEM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLIS_ITEMS_FROM_SYSTEM 1
#endif
#endif

// Items are made by the application's thread while a document loads and deleted one by one by
// whichever thread owns them then (a window's, say), so every call takes the pool's lock: a
// spin lock, held for a few instructions, far cheaper than a mutex for 100,000 calls. A
// slab whose every slot is free again goes back to the system, but one empty slab is kept, so
// that a cursor made and deleted again and again does not allocate a slab each time.
class CursorItemPool
{
public:
    // Whether cursor items come from the pool. Under AddressSanitizer they come from the
    // system's allocator, so that it sees every item's memory, its misuse and its leaks.
#ifdef TALLIS_ITEMS_FROM_SYSTEM
    static constexpr bool kServesItems = false;
#else
    static constexpr bool kServesItems = true;
#endif

    // The one pool of the program. It is made before any code runs and never destroyed, since
    // items may outlive every other static object.
    static CursorItemPool& Shared()
    {
        return sShared;
    }

    // A slot of at least size bytes, aligned for any item (an object larger than kSlotSize gets
    // a block of its own); null when no memory can be had.
    void* Allocate(size_t size);
    // Up to count slots of at least size bytes (at most kSlotSize) at once, under one lock;
    // returns how many were put at slots, fewer than count only when no memory can be had.
    size_t Allocate(size_t size, void** slots, size_t count);
    // Takes back a slot that Allocate gave.
    void Release(void* slot);

    enum
    {
        kSlotSize = 72,     // the largest object a slot holds
        kSlotsPerSlab = 818 // a slab of 64 KB
    };

    // Counts for tests: the slots in use and the slabs held (empty ones included).
    size_t Used();
    size_t Slabs();

private:
    struct Slab;
    struct Slot;

    constexpr CursorItemPool() = default;
    void Lock();
    void Unlock()
    {
        fLocked.store(false, std::memory_order_release);
    }
    void Link(Slab* slab);
    // A free slot, the lock held; null when no memory can be had.
    void* Take();
    void Unlink(Slab* slab);

    static CursorItemPool sShared;

    std::atomic<bool> fLocked{false};
    // The slabs that have a free slot; a full slab is in no list, an empty one is fSpare.
    Slab* fOpen = nullptr;
    Slab* fSpare = nullptr;
    size_t fUsed = 0;
    size_t fSlabs = 0;
};
