// Reading cursors from files of every format.
#include "formats/CursorReader.h"

status_t CursorReader::Read(const char*, CursorFileContents&, std::string& error)
{
    error = "reading cursor files is not built yet";
    return B_UNSUPPORTED;
}

status_t CursorReader::ReadFrames(const char*, CursorFormat&, std::vector<CursorFrame>&,
                                  std::string& error)
{
    error = "reading cursor files is not built yet";
    return B_UNSUPPORTED;
}

status_t CursorReader::ReadFrames(const void*, size_t, CursorFormat, std::vector<CursorFrame>&,
                                  std::string& error)
{
    error = "reading cursor files is not built yet";
    return B_UNSUPPORTED;
}

std::string CursorReader::NameOf(const char* path)
{
    return path != nullptr ? path : "";
}
