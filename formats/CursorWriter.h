// Writing cursors in each image format, each file put in place only once it is complete, and
// the check that reads a written file back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/CursorFormat.h"
#include "formats/FileCursor.h"
#include "platform/support/SupportDefs.h"

class CursorWriter
{
public:
    struct Options
    {
        // The sizes in pixels, each a multiple of 16 up to 256; empty for the format's own
        // (DefaultSizes). PNG and XBM take one size.
        std::vector<uint32> sizes;
        // Milliseconds each frame of an animation shows; each cursor's own delay, where it has
        // one, is used when useCursorDelays is set.
        uint32 delay = 100;
        bool useCursorDelays = false;
        // The theme's name in index.theme; empty for the folder's leaf name.
        std::string themeName;
        // Its Comment= line; empty for "Cursors made with Tallis".
        std::string themeComment;
    };

    // Xcursor and theme: 16, 32, 48, 64; PNG, .cur and .ani: 32; XBM: 16.
    static std::vector<uint32> DefaultSizes(CursorFormat format);
    // The sizes the write will use: the options' or the default. B_BAD_VALUE with a sentence
    // in error for a size that is no multiple of 16, above 256, given twice, or more than one
    // for PNG and XBM.
    static status_t Sizes(CursorFormat format, const Options& options, std::vector<uint32>& sizes,
                          std::string& error);

    // Writes the cursors to path in the format:
    //   kPng, kXbm, kCur: exactly one cursor (B_BAD_VALUE otherwise, naming the count);
    //   kXcursor, kAni: one cursor as a still one, several as the frames of one animation;
    //   kTheme: path is the theme's folder (made when missing), with index.theme and
    //     cursors/NAME for each cursor, and links for the aliases of the standard names that
    //     no cursor of the list takes; a name that cannot be a file name ("", ".", "..", one
    //     with "/" or a control character) or two cursors of one name are refused before
    //     anything is written, with the name in error;
    //   kXbm: path is NAME.xbm, and NAME_mask.xbm is written beside it; NAME in the files is
    //     the base name made a C identifier.
    // Every file goes through the platform's safe save. B_OK, or the status with one sentence
    // in error; a failure leaves every file that was not yet replaced as it was. warnings gets
    // what was written but differs from what was asked (an .ani delay rounded to whole
    // jiffies of 1/60 s).
    static status_t Write(CursorFormat format, const char* path,
                          const std::vector<FileCursor>& cursors, const Options& options,
                          std::string& error, std::vector<std::string>* warnings = nullptr);

    // Reads what Write wrote at path with the same reader and compares every frame at every
    // size pixel for pixel, hot spot and delay included, with the cursors scaled as Write
    // scaled them (a theme: each cursor's file, and each alias link). B_OK, or
    // B_MISMATCHED_VALUES with error naming the cursor, size and pixel that differ (or the
    // reader's own error).
    static status_t Check(CursorFormat format, const char* path,
                          const std::vector<FileCursor>& cursors, const Options& options,
                          std::string& error);

    // Write, then Check.
    static status_t WriteChecked(CursorFormat format, const char* path,
                                 const std::vector<FileCursor>& cursors, const Options& options,
                                 std::string& error, std::vector<std::string>* warnings = nullptr);
};
