// Document files of known cursors for the document window's tests, made byte by byte.
#pragma once

#include <cstring>
#include <string>

#include "model/CursorBlocks.h"

namespace cursor_documents {

struct Cursor
{
    const char* name;
    const unsigned char* block;
};

const Cursor kCursors[] = {{"Wheel0", Spinwheel0.Data()},   {"Wheel45", Spinwheel45.Data()},
                           {"Wheel90", Spinwheel90.Data()}, {"Wheel135", Spinwheel135.Data()},
                           {"Cross", HotSpotCursor.Data()}, {"Pencil", PencilCursor.Data()}};
const int kKinds = int(sizeof(kCursors) / sizeof(kCursors[0]));

const std::string kHeader("1.0.0\0\0\0\0\0", 10);

// The record as the file format lays it out: the name NUL-padded to 31 bytes, then the block.
inline std::string Record(const Cursor& cursor)
{
    std::string record(31, '\0');
    record.replace(0, strlen(cursor.name), cursor.name);
    record.append(reinterpret_cast<const char*>(cursor.block), 68);
    return record;
}

// Cursor i of a document is kCursors[i % kKinds]; the names repeat past kKinds, which a file
// allows.
inline std::string Records(int from, int count)
{
    std::string bytes;
    for (int i = from; i < from + count; i++)
        bytes += Record(kCursors[i % kKinds]);
    return bytes;
}

} // namespace cursor_documents
