// Shared blocks of document records.
#include "document/RecordStore.h"

#include <cstdlib>
#include <new>

RecordStore* RecordStore::Make(size_t count, size_t size)
{
    if (size != 0 && count > (size_t(-1) - sizeof(RecordStore)) / size)
        return nullptr;
    const size_t capacity = count * size;
    void* memory = malloc(sizeof(RecordStore) + capacity);
    if (memory == nullptr)
        return nullptr;
    return new (memory) RecordStore(capacity);
}

void RecordStore::Release()
{
    // The releases of other holders happen before the store is freed.
    if (fHolders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~RecordStore();
    free(this);
}
