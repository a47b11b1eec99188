// A cursor item made from a name and a 68-byte block, as a document file would give it.
#pragma once

#include <cstring>
#include <memory>

#include "document/CursorListItem.h"

inline std::unique_ptr<CursorListItem> make_item(const char* name, const unsigned char* block)
{
    unsigned char record[CursorListItem::kRecordSize] = {};
    strncpy(reinterpret_cast<char*>(record), name, CursorListItem::kNameLength);
    memcpy(record + CursorListItem::kNameSize, block, CursorListItem::kBlockSize);
    return std::unique_ptr<CursorListItem>(new CursorListItem(record, sizeof(record)));
}
