// The document file: a 10-byte version header, then one 99-byte record per cursor in list
// order, with no count and no trailer.
#pragma once

#include "platform/support/SupportDefs.h"

class BFile;
class BList;

class DocumentFile
{
public:
    enum
    {
        kHeaderSize = 10
    };
    static const unsigned char kVersionHeader[kHeaderSize];

    // Appends a new CursorListItem to cursors for every record from the file's current position
    // past the version header on. A final record shorter than 99 bytes is taken with its
    // missing bytes zero. Returns B_OK, or the status of a failed read or B_NO_MEMORY (the
    // cursors read before it stay in the list). A file whose cursors would not fit into the
    // memory that is free is not read at all: B_NO_MEMORY.
    static status_t Read(BFile& file, BList& cursors);

    // Writes the version header and the record of every cursor (CursorListItem pointers) at
    // the file's current position; every write is checked.
    static status_t Write(BFile& file, const BList& cursors);
};
