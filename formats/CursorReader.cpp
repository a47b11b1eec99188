// Reading cursors from files of every format: the bytes are read whole, recognised, handed to
// the format's codec, and each frame's image brought to a cursor block by the size rule.
#include "formats/CursorReader.h"

#include <cstring>

#include <sys/stat.h>

#include "document/DocumentFormat.h"
#include "formats/AniCodec.h"
#include "formats/FileBytes.h"
#include "formats/PngCodec.h"
#include "formats/WinCursorCodec.h"
#include "formats/XbmCodec.h"
#include "formats/XcursorCodec.h"

namespace {

// The cursors of a document's bytes: the version header, then whole records; a short last
// record reads as if its missing bytes were zero, as the document's own reader takes it.
status_t ReadDocument(const uint8* bytes, size_t length, std::vector<FileCursor>& cursors,
                      std::string& error)
{
    cursors.clear();
    // The length is tested first, so memcmp does not read past a short buffer and the subtraction
    // below cannot wrap.
    if (length < DocumentFormat::kHeaderSize ||
        memcmp(bytes, DocumentFormat::kVersionHeader, DocumentFormat::kHeaderSize) != 0) {
        error = "it is not a document";
        return B_BAD_DATA;
    }
    const size_t body = length - DocumentFormat::kHeaderSize;
    // Rounded up so that a last record cut short still counts: two whole records and one byte give
    // 3. A header alone gives 0, which is a document without cursors and not an error.
    const size_t count = (body + DocumentFormat::kRecordSize - 1) / DocumentFormat::kRecordSize;
    try {
        cursors.reserve(count);
        for (size_t i = 0; i < count; i++) {
            // Declared inside the loop so that it starts as zeros each time; the tail of a short
            // record would otherwise keep bytes of the record before it.
            unsigned char record[DocumentFormat::kRecordSize] = {0};
            const size_t at = DocumentFormat::kHeaderSize + i * DocumentFormat::kRecordSize;
            const size_t take = length - at < size_t(DocumentFormat::kRecordSize)
                                    ? length - at
                                    : size_t(DocumentFormat::kRecordSize);
            memcpy(record, bytes + at, take);
            DocumentFormat::CheckRecord(record);
            FileCursor cursor;
            // The name is taken up to its first zero byte, and the block's bytes follow at
            // kNameSize.
            cursor.name = reinterpret_cast<const char*>(record);
            cursor.block = CursorBlock::FromBytes(record + DocumentFormat::kNameSize);
            cursors.push_back(std::move(cursor));
        }
    } catch (const std::bad_alloc&) {
        // Cursors already taken are dropped, so a failure leaves an empty list; ReadFrames walks
        // the list without testing the status and relies on this.
        cursors.clear();
        error = status_text(B_NO_MEMORY);
        return B_NO_MEMORY;
    }
    return B_OK;
}

// Only text is folded to lower case, so end must be given in lower case: "A.XBM" ends with ".xbm",
// but nothing ends with ".XBM".
bool EndsWithAscii(const std::string& text, const char* end)
{
    const size_t length = strlen(end);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; i++) {
        char c = text[text.size() - length + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != end[i])
            return false;
    }
    return true;
}

std::string LeafOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mask file beside an XBM image: NAME_mask.xbm, or NAME-mask.xbm as GIMP writes it; ""
// when there is none.
std::string MaskPathOf(const std::string& path)
{
    std::string stem = EndsWithAscii(path, ".xbm") ? path.substr(0, path.size() - 4) : path;
    // The extension keeps its own case for the mask's name: "out/A.XBM" looks for
    // "out/A_mask.XBM". A path without the extension gets the suffix at its very end.
    const std::string extension = EndsWithAscii(path, ".xbm") ? path.substr(path.size() - 4) : "";
    // The order matters where both files exist: "_mask" wins, which is also the name CursorWriter
    // gives the mask it writes.
    for (const char* suffix : {"_mask", "-mask"}) {
        const std::string candidate = stem + suffix + extension;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0)
            return candidate;
    }
    return "";
}

status_t ReadXbmPair(const char* path, const std::vector<uint8>& bytes, CursorImage& image,
                     std::vector<std::string>* warnings, std::string& error)
{
    XbmCodec::Bitmap bitmap;
    status_t status = XbmCodec::Parse(bytes.data(), bytes.size(), bitmap, error);
    if (status != B_OK)
        return status;
    // The mask is looked for only once the image itself has parsed, so an error up to here is
    // about the image and carries no mask name.
    const std::string maskPath = MaskPathOf(path);
    if (maskPath.empty()) {
        // The frame readers pass no list, so the missing mask goes unmentioned there; the image is
        // still made.
        if (warnings != nullptr)
            warnings->push_back("there is no mask file beside it: its set pixels show, the "
                                "others are transparent");
        return XbmCodec::Combine(bitmap, nullptr, image, error);
    }
    std::vector<uint8> maskBytes;
    XbmCodec::Bitmap mask;
    // Each step runs only if the one before succeeded, and all three share the error prefix below.
    // A mask that exists but fails to read or parse refuses the whole image; it is not treated as
    // missing.
    status = FileBytes::Read(maskPath.c_str(), maskBytes, error);
    if (status == B_OK)
        status = XbmCodec::Parse(maskBytes.data(), maskBytes.size(), mask, error);
    if (status == B_OK)
        status = XbmCodec::Combine(bitmap, &mask, image, error);
    if (status != B_OK)
        error = "its mask file " + LeafOf(maskPath) + ": " + error;
    return status;
}

// Both readers that take a path come through here. documentCursors decides how a document is
// returned: given, its cursors go there with their names and frames stays empty; null, they become
// frames as in any other format.
status_t ReadFramesOf(const char* path, CursorFormat& format, std::vector<CursorFrame>& frames,
                      std::vector<FileCursor>* documentCursors, std::vector<std::string>* warnings,
                      std::string& error)
{
    frames.clear();
    // format is set before any refusal, so a caller can see what was recognised even when the read
    // fails later.
    format = recognize_cursor_file(path, error);
    if (format == CursorFormat::kUnknown)
        return B_BAD_DATA;
    if (format == CursorFormat::kTheme) {
        error = "it is a cursor theme: its cursors are the files in its cursors folder";
        return B_BAD_DATA;
    }
    std::vector<uint8> bytes;
    status_t status = FileBytes::Read(path, bytes, error);
    if (status != B_OK)
        return status;
    // XBM is handled here and not by the reader of bytes because finding the mask needs the path.
    if (format == CursorFormat::kXbm) {
        CursorFrame frame;
        frame.images.emplace_back();
        status = ReadXbmPair(path, bytes, frame.images.back(), warnings, error);
        // The image is filled inside a local frame that joins the list only on success, so frames
        // stays empty after a failure.
        if (status == B_OK)
            frames.push_back(std::move(frame));
        return status;
    }
    if (format == CursorFormat::kDocument && documentCursors != nullptr)
        return ReadDocument(bytes.data(), bytes.size(), *documentCursors, error);
    return CursorReader::ReadFrames(bytes.data(), bytes.size(), format, frames, error);
}

} // namespace

status_t CursorReader::Read(const char* path, CursorFileContents& contents, std::string& error)
{
    contents = CursorFileContents();
    std::vector<CursorFrame> frames;
    std::vector<FileCursor> documentCursors;
    status_t status =
        ReadFramesOf(path, contents.format, frames, &documentCursors, &contents.warnings, error);
    // ReadFramesOf may have set the format and added warnings before it failed, so contents is
    // reset a second time.
    if (status != B_OK) {
        contents = CursorFileContents();
        return status;
    }
    if (contents.format == CursorFormat::kDocument) {
        contents.cursors = std::move(documentCursors);
        return B_OK;
    }
    const std::string name = NameOf(path);
    // An .ani file counts as animated even with a single frame; the other formats need at least
    // two. One .ani frame of 100 ms therefore keeps its delay, while a single Xcursor frame has
    // its delay set to 0 below.
    const bool animated = contents.format == CursorFormat::kAni || frames.size() > 1;
    for (size_t i = 0; i < frames.size(); i++) {
        // The pointer leads into frames[i], so frames must not change while image is in use.
        const CursorImage* image = frames[i].Chosen(error);
        FileCursor cursor;
        if (image != nullptr)
            status = image->ToBlock(cursor.block, error);
        // One frame without a usable image refuses the whole file, and the cursors already taken
        // are dropped. The frame number counts from 1 and is given only for animations.
        if (image == nullptr || status != B_OK) {
            if (animated)
                error = "frame " + std::to_string(i + 1) + ": " + error;
            contents = CursorFileContents();
            return B_BAD_DATA;
        }
        cursor.name = name;
        cursor.delay = animated ? frames[i].delay : 0;
        contents.cursors.push_back(std::move(cursor));
    }
    contents.animated = animated;
    return B_OK;
}

status_t CursorReader::ReadFrames(const char* path, CursorFormat& format,
                                  std::vector<CursorFrame>& frames, std::string& error)
{
    // The two nulls ask for a document as frames and for no warnings.
    return ReadFramesOf(path, format, frames, nullptr, nullptr, error);
}

status_t CursorReader::ReadFrames(const void* bytes, size_t length, CursorFormat format,
                                  std::vector<CursorFrame>& frames, std::string& error)
{
    frames.clear();
    // Stays as it is for a format that has no case below, such as a theme.
    status_t status = B_BAD_DATA;
    try {
        switch (format) {
        case CursorFormat::kPng: {
            CursorFrame frame;
            frame.images.emplace_back();
            status = PngCodec::Read(bytes, length, frame.images.back(), error);
            if (status == B_OK)
                frames.push_back(std::move(frame));
            break;
        }
        case CursorFormat::kXbm: {
            XbmCodec::Bitmap bitmap;
            CursorFrame frame;
            frame.images.emplace_back();
            status = XbmCodec::Parse(bytes, length, bitmap, error);
            // Without a path there is no mask to look for, so the bitmap is combined with none.
            if (status == B_OK)
                status = XbmCodec::Combine(bitmap, nullptr, frame.images.back(), error);
            if (status == B_OK)
                frames.push_back(std::move(frame));
            break;
        }
        case CursorFormat::kXcursor:
            status = XcursorCodec::Read(bytes, length, frames, error);
            break;
        case CursorFormat::kCur: {
            CursorFrame frame;
            status = WinCursorCodec::Read(bytes, length, frame, error);
            if (status == B_OK)
                frames.push_back(std::move(frame));
            break;
        }
        case CursorFormat::kAni:
            status = AniCodec::Read(bytes, length, frames, error);
            break;
        case CursorFormat::kDocument: {
            std::vector<FileCursor> cursors;
            status = ReadDocument(static_cast<const uint8*>(bytes), length, cursors, error);
            // After a failed read the list is empty and nothing is added. Names are not carried
            // over, since a frame has no place for them.
            for (const FileCursor& cursor : cursors) {
                CursorFrame frame;
                // At size 16 each cell of the block is one pixel, so nothing is scaled.
                frame.images.push_back(CursorImage::FromBlock(cursor.block, 16));
                frames.push_back(std::move(frame));
            }
            break;
        }
        default:
            error = "it is not a file of cursors";
            break;
        }
    } catch (const std::bad_alloc&) {
        error = status_text(B_NO_MEMORY);
        status = B_NO_MEMORY;
    }
    // A codec may have added frames before it failed; callers get either the whole list or an
    // empty one.
    if (status != B_OK)
        frames.clear();
    return status;
}

std::string CursorReader::NameOf(const char* path)
{
    std::string leaf = LeafOf(path != nullptr ? path : "");
    const size_t dot = leaf.rfind('.');
    // Only the last extension goes, and a dot at the very start is kept: "a.b.png" gives "a.b" and
    // ".cursor" stays whole.
    if (dot != std::string::npos && dot > 0)
        leaf.erase(dot);
    if (leaf.size() > kNameLength) {
        // leaf[cut] is the first byte to be dropped. If it continues a character, that character
        // began earlier and must go entirely. With 29 ASCII letters and then a three-byte
        // character at 29 to 31, cut goes from 30 to 29 and the name has 29 bytes.
        size_t cut = kNameLength;
        // Back to the start of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(leaf[cut]) & 0xc0) == 0x80)
            cut--;
        leaf.erase(cut);
    }
    return leaf;
}
