// The records of a document file as they were read, kept in one block of memory that the
// cursors made from them share: a loaded cursor shows its name and keeps its block right there,
// so reading a document copies each record once, from the file into the store.
#pragma once

#include <atomic>
#include <cstddef>

class alignas(16) RecordStore
{
public:
    // A store with room for count records of size bytes, its contents undefined, held once by
    // the caller; null when no memory can be had.
    static RecordStore* Make(size_t count, size_t size);

    // The records follow the store's own fields.
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
    size_t Capacity() const { return fCapacity; }

    // Each cursor made from the store holds it once; the last release frees it. A store may
    // be released by any thread.
    void Acquire(size_t count = 1) { fHolders.fetch_add(count, std::memory_order_relaxed); }
    void Release();

private:
    explicit RecordStore(size_t capacity) : fHolders(1), fCapacity(capacity) {}
    ~RecordStore() = default;

    std::atomic<size_t> fHolders;
    size_t fCapacity; // in bytes
};
