// Whole files in memory: a file read with a limit on its size, and bytes saved so that the
// file is put in place only once it is complete.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/support/SupportDefs.h"

class FileBytes
{
public:
    // The largest file a reader takes: far above any cursor file, low enough that a hostile
    // one costs no more memory than this.
    static constexpr size_t kMaxFileSize = size_t(256) << 20;

    // Reads the regular file at path whole. B_OK, or the status with one sentence in error
    // ("No such file or directory", "the file is larger than 256 MiB", "it is a folder").
    static status_t Read(const char* path, std::vector<uint8>& bytes, std::string& error);

    // Writes the bytes to path through the platform's safe save: a new file beside it, synced
    // and renamed over it once complete. A symbolic link at path is replaced when
    // replaceLink is set (a theme's alias that becomes a cursor of its own), else the file
    // it points to is. B_OK, or the status with the failed step in error.
    static status_t Save(const char* path, const void* bytes, size_t length, std::string& error,
                         bool replaceLink = false);

    // Saves files that belong together (an XBM image and its mask): every new file is begun
    // and written before any takes its target's place, so a failure to begin or write one
    // leaves all the old files. B_OK, or the status with the failing file's path and step.
    static status_t SaveTogether(const std::vector<std::string>& paths,
                                 const std::vector<std::string>& contents, std::string& error);
};
