// The file formats that cursors are read from and written to, their names on a command line and
// in a menu, and the recognition of a file's format by its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class CursorFormat
{
    kUnknown,
    kDocument, // .tals: the program's own documents
    kHeader,   // .h: the generated C header (written, never read)
    kPng,      // one cursor, 8-bit RGBA, the hot spot in tEXt x_hot and y_hot
    kXbm,      // NAME.xbm with NAME_mask.xbm beside it
    kXcursor,  // an Xcursor file: several sizes, several frames of an animation
    kTheme,    // a cursor theme: a folder of Xcursor files with index.theme
    kCur,      // a Windows cursor, one monochrome entry per size
    kAni       // a Windows animated cursor: RIFF ACON
};

// "tals", "header", "png", "xbm", "xcursor", "theme", "cur", "ani"; "" for kUnknown.
const char* cursor_format_name(CursorFormat format);
// What a user reads in the save panel's format menu: "Xcursor", "Cursor theme", "PNG", "XBM",
// "Windows cursor", "Windows animated cursor", "Document", "C header".
const char* cursor_format_label(CursorFormat format);
// The format of a name that cursor_format_name gives (as --format takes it); kUnknown for any
// other.
CursorFormat cursor_format_from_name(const char* name);
// The format of a path's extension, ASCII case ignored: ".tals", ".h", ".png", ".xbm", ".cur",
// ".ani"; kUnknown for any other (Xcursor files and themes have none).
CursorFormat cursor_format_from_extension(const char* path);

// The format of a file's first bytes: a document's version header, PNG's signature, an
// Xcursor file's "Xcur", RIFF ACON, a .cur's ICONDIR of type 2, the text of an XBM (a
// "#define NAME_width" after blanks and C comments). kUnknown for anything else, a header
// included. length may be short: what is there is judged.
CursorFormat recognize_cursor_bytes(const void* bytes, size_t length);
// The same for a file's first bytes; a folder holding "cursors/" or index.theme is kTheme.
// kUnknown, with the reason in error, for a file that cannot be read.
CursorFormat recognize_cursor_file(const char* path, std::string& error);
