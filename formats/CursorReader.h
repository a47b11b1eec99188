// Reading cursors from any file the program understands, its format recognised by its
// contents.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/CursorImage.h"
#include "formats/FileCursor.h"
#include "platform/support/SupportDefs.h"

// Every reader takes hostile input: sizes above CursorImage::kMaxSize, counts that overflow,
// chunks that loop or run past the end are refused before anything is allocated for them, and
// a refusal is B_BAD_DATA (B_NO_MEMORY, or the file's own error where reading failed) with one
// sentence in error saying why, without the file's name ("the PNG file is truncated", "the
// Xcursor file's image 2 is 70000 x 32 pixels, more than 1024"). Nothing is kept of a file
// that is refused.
class CursorReader
{
public:
    // The longest name a cursor may have, in bytes.
    static constexpr size_t kNameLength = 30;

    // The cursors of the file at path, its format recognised by its contents (see
    // recognize_cursor_bytes). A document gives all of its cursors under their own names; an
    // image (PNG, XBM, .cur, a still Xcursor file) one cursor, an .ani or an Xcursor file of
    // several frames one cursor per frame (animated, each with its delay); an image's cursors
    // are named after the file's base name without its extension, cut to kNameLength bytes at
    // a whole UTF-8 character (the caller makes the names unique). An XBM file's mask is read
    // from NAME_mask.xbm beside it (or NAME-mask.xbm, as GIMP writes it); without one its
    // image is its mask. A theme folder is refused: its cursors are files of their own.
    static status_t Read(const char* path, CursorFileContents& contents, std::string& error);

    // The file's frames with every image at the size it has in the file, without the size
    // rule: what the read-back check compares. format is set to what was recognised.
    static status_t ReadFrames(const char* path, CursorFormat& format,
                               std::vector<CursorFrame>& frames, std::string& error);

    // The same for bytes in memory of a format held in one file (PNG, XBM without its mask,
    // Xcursor, .cur, .ani, document): the fuzz targets' entry.
    static status_t ReadFrames(const void* bytes, size_t length, CursorFormat format,
                               std::vector<CursorFrame>& frames, std::string& error);

    // A cursor name made of a file's leaf: the extension dropped, cut to kNameLength bytes at
    // a whole UTF-8 character.
    static std::string NameOf(const char* path);
};
