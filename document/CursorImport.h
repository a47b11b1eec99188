// What a document window takes in from other files: the cursors of a document or of an image
// in any of the cursor formats, each named to join the document, and the open panel's filter
// that lists those files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/FileCursor.h"
#include "platform/support/SupportDefs.h"
#include "platform/tracker/BRefFilter.h"

class CursorImport
{
public:
    // Whether the file is an image of one of the cursor formats, not of the document type
    // (documents dropped open as documents).
    static bool IsImage(const char* path);

    // The cursors of the file at path, appended to cursors, each named after the rule for
    // cursors that join a document: an image's after the file's base name, cut to a record's
    // length and made unique against what taken holds and the cursors before it. B_OK, or the
    // status with the reason in error; warnings gets what was noticed but taken.
    static status_t Read(const char* path, const std::function<bool(const std::string&)>& taken,
                         std::vector<FileCursor>& cursors, std::string& error,
                         std::vector<std::string>& warnings);

    // Lists documents and every file of a cursor format that can be read.
    class FileFilter : public BRefFilter
    {
    public:
        bool Filter(const entry_ref* ref, BNode* node, struct stat* st,
                    const char* mimeType) override;
    };
};
