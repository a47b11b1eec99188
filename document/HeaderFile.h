// Puts a generated header where it belongs: a file is replaced only by a complete new one
// (written beside it, synced, renamed over it) and typed as source code; a stream is written
// as it is. The text itself comes from the caller, so a header may be written a cursor at a
// time from a document it streams.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/support/SupportDefs.h"

class HeaderFile
{
public:
    // Writes the whole header to the stream; B_OK, or the status that stopped it (with the
    // reason in error).
    using Fill = std::function<status_t(FILE* stream, std::string& error)>;

    // Writes the header into outputPath by fill. A path that leads to the document itself (a
    // link to it, another of its names) is refused. On failure the old file stays as it was
    // and error says what went wrong. A failure after the new header took the old one's place
    // (its folder could not be synced) sets replaced (when given) to true: the header is
    // written and typed, only not yet durable.
    static status_t Write(const char* documentPath, const char* outputPath, const Fill& fill,
                          std::string& error, bool* replaced = nullptr);

    // Writes the header by fill to an open stream, such as standard output, and flushes it:
    // what went out stays, a failure only says why. A stream on the document's own file is
    // refused before anything is written.
    static status_t WriteStream(const char* documentPath, FILE* stream, const Fill& fill,
                                std::string& error);
};
