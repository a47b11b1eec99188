// Writing cursors in every image format, and reading them back.
#include "formats/CursorWriter.h"

std::vector<uint32> CursorWriter::DefaultSizes(CursorFormat format)
{
    switch (format) {
    case CursorFormat::kXcursor:
    case CursorFormat::kTheme:
        return {16, 32, 48, 64};
    case CursorFormat::kXbm:
        return {16};
    default:
        return {32};
    }
}

status_t CursorWriter::Sizes(CursorFormat format, const Options& options,
                             std::vector<uint32>& sizes, std::string&)
{
    sizes = options.sizes.empty() ? DefaultSizes(format) : options.sizes;
    return B_OK;
}

status_t CursorWriter::Write(CursorFormat, const char*, const std::vector<FileCursor>&,
                             const Options&, std::string& error, std::vector<std::string>*)
{
    error = "writing cursor files is not built yet";
    return B_UNSUPPORTED;
}

status_t CursorWriter::Check(CursorFormat, const char*, const std::vector<FileCursor>&,
                             const Options&, std::string& error)
{
    error = "reading cursor files is not built yet";
    return B_UNSUPPORTED;
}

status_t CursorWriter::WriteChecked(CursorFormat format, const char* path,
                                    const std::vector<FileCursor>& cursors, const Options& options,
                                    std::string& error, std::vector<std::string>* warnings)
{
    status_t status = Write(format, path, cursors, options, error, warnings);
    if (status == B_OK)
        status = Check(format, path, cursors, options, error);
    return status;
}
