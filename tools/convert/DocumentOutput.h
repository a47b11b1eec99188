// The two outputs of tallis-convert that the cursor formats library leaves to the document's
// own code: a document and a C header, each put in place only when complete and then read back.
#pragma once

#include <string>
#include <vector>

#include "formats/FileCursor.h"
#include "platform/support/SupportDefs.h"

class DocumentOutput
{
public:
    // Writes the cursors as a document at path, then reads it back and compares every record.
    static status_t WriteDocument(const char* path, const std::vector<FileCursor>& cursors,
                                  std::string& error);
    // Writes their header at path (its guard named after the path without ".h"), then reads
    // the file back and compares it with the text meant.
    static status_t WriteHeader(const char* path, const std::vector<FileCursor>& cursors,
                                std::string& error);
};
