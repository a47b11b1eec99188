// The formats' names and their recognition.
#include "formats/CursorFormat.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/DocumentFormat.h"
#include "platform/support/SupportDefs.h"

namespace {

// Ties the file formats to their names and finds the format that a name, a path or a file's
// content stands for. The table kNames serves both directions: Find goes from a format to its row,
// and the two cursor_format_from functions scan the rows for a name or an extension. Content takes
// another path: recognize_cursor_file reads the start of a regular file and passes it to
// recognize_cursor_bytes, which tries fixed signatures before the looser check for XBM text. A
// folder is judged by what it contains.
struct FormatName
{
    CursorFormat format;
    const char* name;
    const char* label;
    const char* extension;
};

// A null extension marks a format that no file name can reveal, and the extension lookup must skip
// it. kUnknown has no row, so Find gives null for it and the name and label come out as "".
const FormatName kNames[] = {
    {CursorFormat::kDocument, "tals", "Document", ".tals"},
    {CursorFormat::kHeader, "header", "C header", ".h"},
    {CursorFormat::kPng, "png", "PNG", ".png"},
    {CursorFormat::kXbm, "xbm", "XBM", ".xbm"},
    {CursorFormat::kXcursor, "xcursor", "Xcursor", nullptr},
    {CursorFormat::kTheme, "theme", "Cursor theme", nullptr},
    {CursorFormat::kCur, "cur", "Windows cursor", ".cur"},
    {CursorFormat::kAni, "ani", "Windows animated cursor", ".ani"},
};

const FormatName* Find(CursorFormat format)
{
    for (const FormatName& entry : kNames) {
        if (entry.format == format)
            return &entry;
    }
    return nullptr;
}

// Folds only A to Z, so the result does not depend on the locale. The loop stops at the end of the
// shorter string, and the last comparison is true only if both ended: ".PNG" equals ".png", ".pn"
// does not.
bool SameAscii(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; a++, b++) {
        const char ca = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
        const char cb = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

// Whether the text opens, after blanks and C comments, with "#define NAME_width".
bool LooksLikeXbm(const char* text, size_t length)
{
    size_t at = 0;
    for (;;) {
        while (at < length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' ||
                               text[at] == '\r' || text[at] == '\f'))
            at++;
        if (at + 1 < length && text[at] == '/' && text[at + 1] == '*') {
            const char* end = nullptr;
            for (size_t i = at + 2; i + 1 < length; i++) {
                if (text[i] == '*' && text[i + 1] == '/') {
                    end = text + i + 2;
                    break;
                }
            }
            if (end == nullptr)
                return false;
            at = size_t(end - text);
            continue;
        }
        break;
    }
    static const char kDefine[] = "#define";
    const size_t defineLength = sizeof(kDefine) - 1;
    // The 2 extra bytes guarantee a character after "#define", which the next test reads without a
    // check of its own.
    if (length - at < defineLength + 2 || memcmp(text + at, kDefine, defineLength) != 0)
        return false;
    at += defineLength;
    if (text[at] != ' ' && text[at] != '\t')
        return false;
    while (at < length && (text[at] == ' ' || text[at] == '\t'))
        at++;
    const size_t name = at;
    while (at < length &&
           (text[at] == '_' || (text[at] >= '0' && text[at] <= '9') ||
            (text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z')))
        at++;
    static const char kWidth[] = "_width";
    const size_t widthLength = sizeof(kWidth) - 1;
    // A file cut in the middle of the name is judged by what it holds.
    if (at == length)
        return at > name;
    // The name must be longer than the suffix: "arrow_width" passes, "_width" alone does not.
    return at - name > widthLength && memcmp(text + at - widthLength, kWidth, widthLength) == 0;
}

} // namespace

const char* cursor_format_name(CursorFormat format)
{
    const FormatName* entry = Find(format);
    return entry != nullptr ? entry->name : "";
}

const char* cursor_format_label(CursorFormat format)
{
    const FormatName* entry = Find(format);
    return entry != nullptr ? entry->label : "";
}

CursorFormat cursor_format_from_name(const char* name)
{
    if (name == nullptr)
        return CursorFormat::kUnknown;
    for (const FormatName& entry : kNames) {
        if (strcmp(entry.name, name) == 0)
            return entry.format;
    }
    return CursorFormat::kUnknown;
}

CursorFormat cursor_format_from_extension(const char* path)
{
    if (path == nullptr)
        return CursorFormat::kUnknown;
    const char* slash = strrchr(path, '/');
    const char* leaf = slash != nullptr ? slash + 1 : path;
    const char* dot = strrchr(leaf, '.');
    // Only the last part of the path is searched, so the dot in "/a.b/c" does not count. A leading
    // dot marks a hidden file, not an extension: ".png" gives kUnknown.
    if (dot == nullptr || dot == leaf)
        return CursorFormat::kUnknown;
    for (const FormatName& entry : kNames) {
        if (entry.extension != nullptr && SameAscii(dot, entry.extension))
            return entry.format;
    }
    return CursorFormat::kUnknown;
}

CursorFormat recognize_cursor_bytes(const void* bytes, size_t length)
{
    const uint8* b = static_cast<const uint8*>(bytes);
    static const uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Each test checks the length before it compares, so short or empty input falls through to
    // kUnknown without a read past its end.
    if (length >= 8 && memcmp(b, kPngSignature, 8) == 0)
        return CursorFormat::kPng;
    if (length >= 4 && memcmp(b, "Xcur", 4) == 0)
        return CursorFormat::kXcursor;
    if (length >= 12 && memcmp(b, "RIFF", 4) == 0 && memcmp(b + 8, "ACON", 4) == 0)
        return CursorFormat::kAni;
    if (length >= DocumentFormat::kHeaderSize &&
        memcmp(b, DocumentFormat::kVersionHeader, DocumentFormat::kHeaderSize) == 0)
        return CursorFormat::kDocument;
    // ICONDIR: reserved 0, type 2 (a cursor), at least one entry.
    if (length >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 2 && b[3] == 0 && (b[4] | b[5]) != 0)
        return CursorFormat::kCur;
    if (LooksLikeXbm(static_cast<const char*>(bytes), length))
        return CursorFormat::kXbm;
    return CursorFormat::kUnknown;
}

CursorFormat recognize_cursor_file(const char* path, std::string& error)
{
    struct stat info;
    if (stat(path, &info) != 0) {
        error = status_text(status_from_errno(errno));
        return CursorFormat::kUnknown;
    }
    if (S_ISDIR(info.st_mode)) {
        const std::string folder(path);
        struct stat inside;
        // Either sign is enough: an entry index.theme, or an entry cursors that is itself a
        // folder.
        if (stat((folder + "/index.theme").c_str(), &inside) == 0 ||
            (stat((folder + "/cursors").c_str(), &inside) == 0 && S_ISDIR(inside.st_mode)))
            return CursorFormat::kTheme;
        error = "it is a folder, not a cursor theme";
        return CursorFormat::kUnknown;
    }
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe; the fstat
    // below then turns the pipe away.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = status_text(status_from_errno(errno));
        return CursorFormat::kUnknown;
    }
    // Asks about the opened descriptor, not the path, because the path may have come to name
    // something else since the stat above.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "it is not a regular file";
        return CursorFormat::kUnknown;
    }
    uint8 head[512];
    ssize_t got;
    // A read interrupted by a signal before it got any data is tried again; a short read is judged
    // as it stands.
    do
        got = read(fd, head, sizeof(head));
    while (got < 0 && errno == EINTR);
    // Saved before close, which may change errno.
    const int readError = errno;
    close(fd);
    if (got < 0) {
        error = status_text(status_from_errno(readError));
        return CursorFormat::kUnknown;
    }
    const CursorFormat format = recognize_cursor_bytes(head, size_t(got));
    if (format == CursorFormat::kUnknown)
        error = got == 0 ? "the file is empty"
                         : "it is not a document, PNG, XBM, Xcursor, .cur or .ani file";
    return format;
}
