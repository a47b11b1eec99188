// The input of the header fuzz target, shared with the test that compiles the corpus's headers.
//
// Byte 0: the low seven bits are the length of the document's leaf name, which follows byte 1;
// the high bit writes the header beside the document (its path with ".h") rather than into a
// file of its own. Byte 1 from 1 to 6 makes that step of the save fail (SaveFault::Step: the
// first write, flush, sync, close, rename, the folder's sync), over an old header; any other
// value fails nothing. The leaf keeps every byte but "/" and NUL, which a leaf cannot hold. The
// rest is the document's cursors as records of a document file (31 bytes of name, 68 of block; a
// short last record counts as if its missing bytes were zero), taken as the reader takes them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/CursorListItem.h"
#include "platform/storage/SaveFault.h"
#include "platform/support/BList.h"

namespace fuzz {

struct HeaderInput
{
    std::string leaf;
    bool besideDocument = false;
    SaveFault::Step fault = SaveFault::kNone;
    BList cursors;

    HeaderInput(const uint8_t* data, size_t size)
    {
        if (size == 0)
            return;
        besideDocument = (data[0] & 0x80) != 0;
        if (size >= 2 && data[1] >= SaveFault::kWrite && data[1] <= SaveFault::kSyncFolder)
            fault = SaveFault::Step(data[1]);
        const size_t start = std::min<size_t>(2, size);
        const size_t leafLength = std::min<size_t>(data[0] & 0x7f, size - start);
        for (size_t i = start; i < start + leafLength; i++) {
            if (data[i] != '/' && data[i] != '\0')
                leaf += char(data[i]);
        }
        const size_t record = CursorListItem::kRecordSize;
        for (size_t at = start + leafLength; at < size; at += record)
            cursors.AddItem(new CursorListItem(data + at, std::min(record, size - at)));
    }
    HeaderInput(const HeaderInput&) = delete;
    HeaderInput& operator=(const HeaderInput&) = delete;
    ~HeaderInput()
    {
        for (int32 i = 0; i < cursors.CountItems(); i++)
            delete At(i);
    }

    CursorListItem* At(int32 i) const { return static_cast<CursorListItem*>(cursors.ItemAt(i)); }
};

} // namespace fuzz
