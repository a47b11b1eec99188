// Dumps: a picture written where TALLIS_DUMP_DIR asks, or nothing at all.
#include "platform/testing/DumpPng.h"

#include <cstdlib>
#include <string>

status_t dump_png(const BBitmap& bitmap, const char* name)
{
    const char* folder = getenv("TALLIS_DUMP_DIR");
    if (folder == nullptr || folder[0] == '\0' || name == nullptr)
        return B_OK;
    const std::string path = std::string(folder) + "/" + name;
    return write_png(bitmap, path.c_str());
}
