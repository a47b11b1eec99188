// Reading and writing document files in large blocks.
#include "document/DocumentFile.h"

#include "platform/kernel/OS.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "document/CursorListItem.h"
#include "document/RecordStore.h"
#include "platform/kernel/SystemInfo.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

namespace {

const size_t kRecord = CursorListItem::kRecordSize;
// A whole number of records, so that a block never ends inside one except at the file's end.
const size_t kBlock = kRecord * 1024;
// The records of a file that turns out longer than its size said are read this many at once.
const size_t kMoreRecords = 1024;

// What a loaded cursor costs in memory with its row in the list, rounded up (about 160 bytes
// of heap for the item, some 210 in all measured with the list).
const uint64 kCursorMemory = 256;
// Documents up to this much memory (some 260,000 cursors) are read without asking the system.
const uint64 kAlwaysFits = uint64(64) << 20;

// Whether the cursors from the file's position on fit into the memory that is free now. Linux
// promises memory it may not have: a file far larger than any document (a disk image given a
// document's name, say) would not end in a failed allocation but in the program being killed,
// and every unsaved document with it.
bool FitsInMemory(const BFile& file, off_t position)
{
    off_t size = 0;
    if (file.GetSize(&size) != B_OK || position < 0 || size <= position)
        return true;
    const uint64 records = (uint64(size - position) + kRecord - 1) / kRecord;
    system_info info;
    if (records <= kAlwaysFits / kCursorMemory || get_system_info(&info) != B_OK ||
        info.max_pages <= 0 || info.used_pages > info.max_pages)
        return true;
    const uint64 available = uint64(info.max_pages - info.used_pages) * B_PAGE_SIZE;
    return records <= available / kCursorMemory;
}

// The records from the file's position to its end as its size tells, the last one counted even
// if short; 0 when the size cannot be told.
size_t RecordsLeft(const BFile& file, off_t position)
{
    off_t size = 0;
    if (file.GetSize(&size) != B_OK || position < 0 || size <= position)
        return 0;
    return size_t((uint64(size - position) + kRecord - 1) / kRecord);
}

// Reads at position until the buffer is full or the file ends; returns the bytes read or a
// failed status.
ssize_t ReadFullyAt(BFile& file, off_t position, unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t got = file.ReadAt(position + off_t(done), buffer + done, size - done);
        if (got < 0)
            return got;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

// A large document is read by several threads at once, each a part of its records: the copy
// from the file and the making of the cursors are bound by memory, not by the processor, and
// parts of it go faster side by side. A part is never smaller than this.
const size_t kPartRecords = 16384;
const unsigned kMostParts = 4;

// A run of records of the store: read from the file, then made into cursors.
struct Part
{
    size_t first = 0;   // the part's first record in the store
    size_t records = 0; // the records it has room for
    ssize_t got = 0;    // the bytes read, or the status of a failed read
    size_t made = 0;    // the cursors made
};

void ReadPart(BFile& file, off_t base, RecordStore* store, uint64_t serial, void** items,
              const DocumentFile::Prepare& prepare, Part& part)
{
    // A few records at a time, each made into cursors (and prepared) while the processor still
    // holds it.
    const size_t kPiece = 1024;
    part.got = 0;
    part.made = 0;
    for (size_t at = 0; at < part.records;) {
        const size_t first = part.first + at;
        const size_t want = std::min(kPiece, part.records - at);
        unsigned char* data = store->Data() + first * kRecord;
        const ssize_t got = ReadFullyAt(file, base + off_t(first * kRecord), data, want * kRecord);
        if (got < 0) {
            part.got = got;
            return;
        }
        part.got += got;
        const size_t count = (size_t(got) + kRecord - 1) / kRecord;
        // A short last record reads with its missing bytes zero.
        memset(data + got, 0, count * kRecord - size_t(got));
        const size_t made =
            CursorListItem::MakeFromStore(store, data, count, serial + first, items + first);
        part.made += made;
        if (prepare)
            prepare(items + first, made);
        if (made < count || size_t(got) < want * kRecord)
            break;
        at += want;
    }
}

// Reads up to capacity records at base into a new store and appends their cursors to cursors;
// the bytes read are added to done. Sets whole when the store was filled, so that the file
// may go on.
status_t ReadStore(BFile& file, off_t base, size_t capacity, BList& cursors,
                   const DocumentFile::Prepare& prepare, off_t& done, bool& whole)
{
    whole = false;
    RecordStore* store = RecordStore::Make(capacity, kRecord);
    if (store == nullptr)
        return B_NO_MEMORY;
    // Every part puts its cursors at its own place in one list, which joins cursors at once.
    BList items(int32(std::min<size_t>(capacity, INT32_MAX)));
    std::vector<Part> parts;
    try {
        for (size_t i = 0; i < capacity; i++)
            items.AddItem(nullptr);
        const unsigned threads =
            std::max(1u, std::min(kMostParts, std::thread::hardware_concurrency()));
        parts.resize(std::max<size_t>(1, std::min<size_t>(threads, capacity / kPartRecords)));
    } catch (const std::bad_alloc&) {
        store->Release();
        return B_NO_MEMORY;
    }
    for (size_t p = 0; p < parts.size(); p++) {
        parts[p].first = capacity * p / parts.size();
        parts[p].records = capacity * (p + 1) / parts.size() - parts[p].first;
    }
    const uint64_t serial = CursorListItem::ReserveSerials(capacity);
    std::vector<std::thread> helpers;
    for (size_t p = 1; p < parts.size(); p++) {
        Part& part = parts[p];
        try {
            helpers.emplace_back([&file, base, store, serial, &items, &prepare, &part] {
                ReadPart(file, base, store, serial, items.Items(), prepare, part);
            });
        } catch (const std::exception&) {
            // No thread to be had: this one reads the part itself.
            ReadPart(file, base, store, serial, items.Items(), prepare, part);
        }
    }
    ReadPart(file, base, store, serial, items.Items(), prepare, parts[0]);
    for (std::thread& helper : helpers)
        helper.join();

    // The cursors go to the list in the file's order, up to the first part that fell short:
    // there the file ended (or failed), and what later parts read is not the document. The
    // parts before it were full, so the cursors kept lie at the front of the list.
    status_t status = B_OK;
    bool ended = false;
    size_t kept = 0;
    for (const Part& part : parts) {
        void** made = items.Items() + part.first;
        if (!ended && part.got < 0) {
            status = status_t(part.got);
            ended = true;
        }
        if (ended) {
            for (size_t i = 0; i < part.made; i++)
                delete static_cast<CursorListItem*>(made[i]);
            continue;
        }
        kept += part.made;
        done += part.got;
        // An enormous file ends the reading with what fitted, rather than the program.
        if (part.made < (size_t(part.got) + kRecord - 1) / kRecord) {
            status = B_NO_MEMORY;
            ended = true;
        } else if (size_t(part.got) < part.records * kRecord) {
            ended = true;
        }
    }
    items.RemoveItems(int32(kept), int32(capacity - kept));
    try {
        cursors.AddList(&items);
    } catch (const std::bad_alloc&) {
        for (int32 i = 0; i < items.CountItems(); i++)
            delete static_cast<CursorListItem*>(items.ItemAt(i));
        status = B_NO_MEMORY;
        ended = true;
    }
    store->Release();
    whole = !ended;
    return status;
}

status_t WriteFully(BFile& file, const unsigned char* buffer, size_t size)
{
    ssize_t written = file.Write(buffer, size);
    if (written < 0)
        return status_t(written);
    return size_t(written) == size ? B_OK : B_IO_ERROR;
}

} // namespace

status_t DocumentFile::Read(BFile& file, BList& cursors, const Prepare& prepare)
{
    // Everything is read at known positions, and the file's position left after what was read.
    unsigned char header[kHeaderSize];
    const off_t at = file.Position();
    const ssize_t got = at < 0 ? ssize_t(at) : ReadFullyAt(file, at, header, kHeaderSize);
    if (got < 0)
        return status_t(got);
    file.Seek(at + got, SEEK_SET);
    if (got < kHeaderSize)
        return B_OK;
    const off_t start = at + kHeaderSize;
    if (!FitsInMemory(file, start))
        return B_NO_MEMORY;

    // The records are read straight into a store that their cursors then share: one as large
    // as the rest of the file and a record more, so that its end shows without another read;
    // should the file turn out longer than its size said, the rest goes into further stores.
    off_t done = 0;
    size_t records = RecordsLeft(file, start);
    for (;;) {
        bool whole = false;
        const status_t status =
            ReadStore(file, start + done, (records > 0 ? records : kMoreRecords) + 1, cursors,
                      prepare, done, whole);
        if (status != B_OK || !whole) {
            file.Seek(start + done, SEEK_SET);
            return status;
        }
        records = 0;
    }
}

status_t DocumentFile::Write(BFile& file, const BList& cursors)
{
    std::vector<unsigned char> block;
    block.reserve(kBlock + kHeaderSize);
    block.insert(block.end(), kVersionHeader, kVersionHeader + kHeaderSize);
    const int32 count = cursors.CountItems();
    for (int32 i = 0; i < count; i++) {
        size_t at = block.size();
        block.resize(at + kRecord);
        static_cast<const CursorListItem*>(cursors.ItemAt(i))->FillRecord(block.data() + at);
        if (block.size() >= kBlock) {
            status_t status = WriteFully(file, block.data(), block.size());
            if (status != B_OK)
                return status;
            block.clear();
        }
    }
    return block.empty() ? B_OK : WriteFully(file, block.data(), block.size());
}
