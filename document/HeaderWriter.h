// Writes the C header of a document: an include guard, a comment block and one array of the
// 68-byte cursor data block per cursor, in list order.
#pragma once

#include <cstdio>

#include "foundation/LibString.h"
#include "platform/support/SupportDefs.h"

class BList;

class HeaderWriter
{
public:
    // The header that belongs to a document: the document's path with ".h" appended.
    static LibString OutputPath(const char* documentPath);

    // Writes the header of the cursors (CursorListItem pointers) into outputPath, or next to
    // the document when it is null. A path that leads to the document itself (a link to it,
    // another of its names) is refused. The old header is replaced only by a complete new one:
    // on failure it stays as it was and error (when given) says what went wrong. A failure
    // after the new header took the old one's place (its folder could not be synced) sets
    // replaced (when given) to true: the header is written and typed, only not yet durable.
    static status_t Write(const char* documentPath, const BList& cursors, const char* outputPath,
                          LibString* error, bool* replaced = nullptr);

    // Writes the header of the cursors to an open stream, such as standard output, and flushes
    // it: what went out stays, a failure only says why. A stream on the document's own file is
    // refused before anything is written.
    static status_t WriteStream(const char* documentPath, const BList& cursors, FILE* stream,
                                LibString* error);
};
