// Reading and writing document files in large blocks.
#include "document/DocumentFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "document/CursorListItem.h"
#include "platform/kernel/SystemInfo.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

const unsigned char DocumentFile::kVersionHeader[kHeaderSize] = {'1', '.', '0', '.', '0',
                                                                 0,   0,   0,   0,   0};

namespace {

const size_t kRecord = CursorListItem::kRecordSize;
// A whole number of records, so that a block never ends inside one except at the file's end.
const size_t kBlock = kRecord * 1024;

// Reads until the buffer is full or the file ends; returns the bytes read or a failed status.
ssize_t ReadFully(BFile& file, unsigned char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t got = file.Read(buffer + done, size - done);
        if (got < 0)
            return got;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

// What a loaded cursor costs in memory with its row in the list, rounded up (about 160 bytes
// of heap for the item, some 210 in all measured with the list).
const uint64 kCursorMemory = 256;
// Documents up to this much memory (some 260,000 cursors) are read without asking the system.
const uint64 kAlwaysFits = uint64(64) << 20;

// Whether the cursors from the file's position on fit into the memory that is free now. Linux
// promises memory it may not have: a file far larger than any document (a disk image given a
// document's name, say) would not end in a failed allocation but in the program being killed,
// and every unsaved document with it.
bool FitsInMemory(const BFile& file)
{
    off_t size = 0;
    const off_t position = file.Position();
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

status_t WriteFully(BFile& file, const unsigned char* buffer, size_t size)
{
    ssize_t written = file.Write(buffer, size);
    if (written < 0)
        return status_t(written);
    return size_t(written) == size ? B_OK : B_IO_ERROR;
}

} // namespace

status_t DocumentFile::Read(BFile& file, BList& cursors)
{
    unsigned char header[kHeaderSize];
    ssize_t got = ReadFully(file, header, kHeaderSize);
    if (got < 0)
        return status_t(got);
    if (got < kHeaderSize)
        return B_OK;
    if (!FitsInMemory(file))
        return B_NO_MEMORY;

    std::vector<unsigned char> block(kBlock);
    for (;;) {
        got = ReadFully(file, block.data(), kBlock);
        if (got < 0)
            return status_t(got);
        // The block's serial numbers are taken at once, each item given the next.
        uint64_t serial = CursorListItem::ReserveSerials((uint64_t(got) + kRecord - 1) / kRecord);
        for (size_t at = 0; at < size_t(got); at += kRecord) {
            // An enormous file ends the reading with what fitted, rather than the program.
            CursorListItem* item = new (std::nothrow)
                CursorListItem(block.data() + at, std::min(kRecord, size_t(got) - at), serial++);
            if (item == nullptr)
                return B_NO_MEMORY;
            try {
                cursors.AddItem(item);
            } catch (const std::bad_alloc&) {
                delete item;
                return B_NO_MEMORY;
            }
        }
        if (size_t(got) < kBlock)
            return B_OK;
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
