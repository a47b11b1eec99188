// The document file: a 10-byte version header, then one 99-byte record per cursor in list
// order, with no count and no trailer.
#pragma once

#include <cstddef>
#include <functional>

#include "document/DocumentFormat.h"
#include "platform/support/SupportDefs.h"

class BFile;
class BList;

class DocumentFile
{
public:
    enum
    {
        kHeaderSize = DocumentFormat::kHeaderSize
    };
    static constexpr const unsigned char (&kVersionHeader)[kHeaderSize] =
        DocumentFormat::kVersionHeader;

    // Called with each run of cursors (CursorListItem pointers) just made, while they are
    // fresh in the processor's caches, before they join the list: a window sizes them for its
    // list view there. A large document is read by several threads at once, so it may be
    // called on several threads at a time, each with cursors of its own, while Read waits.
    using Prepare = std::function<void(void* const* cursors, size_t count)>;

    // Appends a new CursorListItem to cursors for every record from the file's current position
    // past the version header on. A final record shorter than 99 bytes is taken with its
    // missing bytes zero. Returns B_OK, or the status of a failed read or B_NO_MEMORY (the
    // cursors read before it may stay in the list). A file whose cursors would not fit into the
    // memory that is free is not read at all: B_NO_MEMORY. Every cursor appended was given to
    // prepare, when there is one.
    static status_t Read(BFile& file, BList& cursors, const Prepare& prepare = nullptr);

    // Writes the version header and the record of every cursor (CursorListItem pointers) at
    // the file's current position; every write is checked.
    static status_t Write(BFile& file, const BList& cursors);
};
