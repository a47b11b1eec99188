// Writing cursors in every image format, and reading them back: each cursor is scaled to each
// size as frames of images, which the format's codec encodes and the read-back compares.
#include "formats/CursorWriter.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "document/CIdentifier.h"
#include "formats/AniCodec.h"
#include "formats/CursorImage.h"
#include "formats/CursorReader.h"
#include "formats/CursorTheme.h"
#include "formats/FileBytes.h"
#include "formats/ParallelEach.h"
#include "formats/PngCodec.h"
#include "formats/WinCursorCodec.h"
#include "formats/XbmCodec.h"
#include "formats/XcursorCodec.h"

namespace {

// The message in Sizes spells this number out, so the two must change together. It lies below
// CursorImage::kMaxSize, so a written image is not too large to be read back.
const uint32 kLargestSize = 256;

bool Animates(CursorFormat format, size_t count)
{
    // A single Xcursor cursor is a still image and is written with delay 0; an .ani file has a
    // delay even for one frame.
    return format == CursorFormat::kAni || (format == CursorFormat::kXcursor && count > 1);
}

uint32 DelayOf(const FileCursor& cursor, const CursorWriter::Options& options)
{
    // A cursor delay of 0 means none was given, so the option's delay is used. With
    // useCursorDelays, delays of 120 and 0 and an option of 100 give 120 and 100.
    return options.useCursorDelays && cursor.delay > 0 ? cursor.delay : options.delay;
}

CursorFrame FrameOf(const FileCursor& cursor, const std::vector<uint32>& sizes, uint32 delay)
{
    CursorFrame frame;
    frame.delay = delay;
    // The images follow the order of sizes, and CompareFrames pairs them by position, so the order
    // must be the same for writing and checking.
    for (uint32 size : sizes)
        frame.images.push_back(CursorImage::FromBlock(cursor.block, size));
    return frame;
}

// What the written file must give back: the frames as Write encodes them, each delay as the
// format keeps it.
std::vector<CursorFrame> FramesOf(CursorFormat format, const std::vector<FileCursor>& cursors,
                                  const std::vector<uint32>& sizes,
                                  const CursorWriter::Options& options, bool asKept)
{
    std::vector<CursorFrame> frames;
    const bool animated = Animates(format, cursors.size());
    for (const FileCursor& cursor : cursors) {
        uint32 delay = animated ? DelayOf(cursor, options) : 0;
        // The format counts whole jiffies of 1/60 s. A delay of 70 ms is 4.2 of them and cannot
        // come back as 70, so the check expects what the rounding leaves. Write passes false and
        // hands the codec the unrounded delay.
        if (asKept && format == CursorFormat::kAni)
            delay = AniCodec::MillisecondsOf(AniCodec::JiffiesOf(delay));
        frames.push_back(FrameOf(cursor, sizes, delay));
    }
    return frames;
}

bool EndsWithXbm(const std::string& path)
{
    // A shorter path would make size() - 4 wrap around, and substr would throw.
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return end == ".xbm";
}

// NAME.xbm's stem and the mask's path: "out/arrow.xbm" gives "out/arrow" and
// "out/arrow_mask.xbm"; a path without the extension gets "_mask" after it.
void XbmPaths(const std::string& path, std::string& stem, std::string& maskPath)
{
    if (EndsWithXbm(path)) {
        stem = path.substr(0, path.size() - 4);
        // The extension is copied from the path with its case, so "A.XBM" gets "A_mask.XBM". The
        // reader tries this same name first, which is how the read-back finds the mask.
        maskPath = stem + "_mask" + path.substr(path.size() - 4);
    } else {
        stem = path;
        maskPath = path + "_mask";
    }
}

std::string LeafOf(const std::string& path)
{
    std::string trimmed = path;
    // A folder may be given with slashes at its end: "themes/Blue/" gives "Blue", where the text
    // after the last slash would be empty. A theme without a name of its own takes it from here.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

status_t CompareFrames(const std::vector<CursorFrame>& expected,
                       const std::vector<CursorFrame>& found, const std::string& what,
                       std::string& error)
{
    // The counts of frames and of images are compared before anything is indexed, since the loops
    // run over the expected lists and also index the found ones.
    if (found.size() != expected.size()) {
        error = what + " holds " + std::to_string(found.size()) + " frames, not " +
                std::to_string(expected.size());
        return B_MISMATCHED_VALUES;
    }
    for (size_t f = 0; f < expected.size(); f++) {
        const std::string frameText =
            expected.size() > 1 ? what + ", frame " + std::to_string(f + 1) : what;
        if (found[f].images.size() != expected[f].images.size()) {
            error = frameText + " holds " + std::to_string(found[f].images.size()) +
                    " sizes, not " + std::to_string(expected[f].images.size());
            return B_MISMATCHED_VALUES;
        }
        if (found[f].delay != expected[f].delay) {
            error = frameText + " shows for " + std::to_string(found[f].delay) + " ms, not " +
                    std::to_string(expected[f].delay);
            return B_MISMATCHED_VALUES;
        }
        for (size_t i = 0; i < expected[f].images.size(); i++) {
            // The first difference ends the comparison, so error describes one place and not a
            // full list.
            const std::string difference = expected[f].images[i].Difference(found[f].images[i]);
            if (!difference.empty()) {
                error = frameText + ", " + difference;
                return B_MISMATCHED_VALUES;
            }
        }
    }
    return B_OK;
}

status_t CheckFile(CursorFormat format, const std::string& path,
                   const std::vector<FileCursor>& cursors, const std::vector<uint32>& sizes,
                   const CursorWriter::Options& options, const std::string& what,
                   std::string& error)
{
    CursorFormat found;
    std::vector<CursorFrame> frames;
    // The format is found from the contents, not from the path or the format asked for, so a file
    // written in the wrong format is noticed below. For XBM this also reads the mask beside it.
    status_t status = CursorReader::ReadFrames(path.c_str(), found, frames, error);
    if (status != B_OK) {
        error = "reading back " + what + " failed: " + error;
        return status;
    }
    // A theme's cursor file is an Xcursor file holding one cursor. With expectedFormat, FramesOf
    // therefore expects delay 0, which is what the theme branch of Write encodes.
    const CursorFormat expectedFormat =
        format == CursorFormat::kTheme ? CursorFormat::kXcursor : format;
    if (found != expectedFormat) {
        error = "reading back " + what + " found a " + cursor_format_label(found) + " file";
        return B_MISMATCHED_VALUES;
    }
    // The expected frames are built again from the cursors, so the comparison does not depend on
    // anything kept from writing.
    const std::vector<CursorFrame> expected =
        FramesOf(expectedFormat, cursors, sizes, options, true);
    status = CompareFrames(expected, frames, what, error);
    if (status != B_OK)
        error = "the written file differs: " + error;
    return status;
}

status_t CheckTheme(const std::string& folder, const std::vector<FileCursor>& cursors,
                    const std::vector<uint32>& sizes, const CursorWriter::Options& options,
                    std::string& error)
{
    std::vector<uint8> index;
    status_t status = FileBytes::Read((folder + "/index.theme").c_str(), index, error);
    // The defaults for name and comment must match those in Write, down to the literal text, or
    // every theme without its own would fail here.
    const std::string name = options.themeName.empty() ? LeafOf(folder) : options.themeName;
    const std::string expected = CursorTheme::IndexText(
        name, options.themeComment.empty() ? "Cursors made with Tallis" : options.themeComment);
    // The sizes are compared before memcmp, which would otherwise read past a shorter index.
    if (status != B_OK || index.size() != expected.size() ||
        memcmp(index.data(), expected.data(), expected.size()) != 0) {
        error = "reading back index.theme " +
                (status != B_OK ? "failed: " + error : std::string("found other text"));
        return status != B_OK ? status : B_MISMATCHED_VALUES;
    }
    std::vector<std::string> names;
    for (const FileCursor& cursor : cursors)
        names.push_back(cursor.name);
    status = parallel_each(
        cursors.size(),
        [&](size_t i, std::string& itsError) {
            // Each file is checked as a list of one cursor, because a theme spreads its cursors
            // over files and does not make them frames of one.
            return CheckFile(CursorFormat::kTheme, folder + "/cursors/" + cursors[i].name,
                             {cursors[i]}, sizes, options, "cursors/" + cursors[i].name, itsError);
        },
        error);
    if (status != B_OK)
        return status;
    // Links gives the same list for the same names, so these are exactly the links that were to be
    // placed. Other entries left in the folder are not looked at.
    for (const auto& link : CursorTheme::Links(names)) {
        const std::string path = folder + "/cursors/" + link.first;
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof(target) - 1);
        // The failure value -1 is tested before it could become a huge length. readlink adds no
        // terminating zero, so the string is built from the length.
        if (length < 0 || std::string(target, size_t(length)) != link.second) {
            error = "the link cursors/" + link.first + " does not lead to " + link.second;
            return B_MISMATCHED_VALUES;
        }
    }
    return B_OK;
}

} // namespace

std::vector<uint32> CursorWriter::DefaultSizes(CursorFormat format)
{
    // PNG and XBM must get exactly one size here, since Sizes applies its one-size rule to
    // defaults as well.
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
                             std::vector<uint32>& sizes, std::string& error)
{
    sizes = options.sizes.empty() ? DefaultSizes(format) : options.sizes;
    for (size_t i = 0; i < sizes.size(); i++) {
        // Zero needs its own test because 0 % 16 is 0.
        if (sizes[i] == 0 || sizes[i] % 16 != 0 || sizes[i] > kLargestSize) {
            error =
                "the size " + std::to_string(sizes[i]) + " is not a multiple of 16 from 16 to 256";
            return B_BAD_VALUE;
        }
        // Only the entries before i are searched, so a size does not match itself: in 16, 32, 16
        // the third entry finds the first and is refused.
        if (std::find(sizes.begin(), sizes.begin() + long(i), sizes[i]) !=
            sizes.begin() + long(i)) {
            error = "the size " + std::to_string(sizes[i]) + " is given twice";
            return B_BAD_VALUE;
        }
    }
    if ((format == CursorFormat::kPng || format == CursorFormat::kXbm) && sizes.size() != 1) {
        error = std::string("a ") + cursor_format_label(format) + " file holds one size";
        return B_BAD_VALUE;
    }
    return B_OK;
}

status_t CursorWriter::Write(CursorFormat format, const char* path,
                             const std::vector<FileCursor>& cursors, const Options& options,
                             std::string& error, std::vector<std::string>* warnings)
{
    // Sizes and cursor counts are settled before anything is encoded or saved, so a refusal here
    // leaves the disk untouched.
    std::vector<uint32> sizes;
    status_t status = Sizes(format, options, sizes, error);
    if (status != B_OK)
        return status;
    if (cursors.empty()) {
        error = "there is no cursor to write";
        return B_BAD_VALUE;
    }
    // These formats encode frames[0] alone, so further cursors would be lost without a word. A
    // .cur file may still hold several sizes of its one cursor.
    if ((format == CursorFormat::kPng || format == CursorFormat::kXbm ||
         format == CursorFormat::kCur) &&
        cursors.size() != 1) {
        error = std::string("a ") + cursor_format_label(format) + " file holds one cursor, not " +
                std::to_string(cursors.size());
        return B_BAD_VALUE;
    }
    // A theme gets no frames here: it makes them file by file further down, so the images of all
    // cursors need not be in memory together.
    const std::vector<CursorFrame> frames = format == CursorFormat::kTheme
                                                ? std::vector<CursorFrame>()
                                                : FramesOf(format, cursors, sizes, options, false);
    std::vector<uint8> bytes;
    switch (format) {
    case CursorFormat::kPng:
        status = PngCodec::Encode(frames[0].images[0], bytes, error);
        break;
    case CursorFormat::kCur:
        status = WinCursorCodec::Encode(frames[0], bytes, error);
        break;
    case CursorFormat::kXcursor:
        status = XcursorCodec::Encode(frames, bytes, error);
        break;
    case CursorFormat::kAni: {
        status = AniCodec::Encode(frames, bytes, error);
        // The delays already warned about: twenty frames of 70 ms give one warning, not twenty.
        std::vector<uint32> told;
        for (const CursorFrame& frame : frames) {
            const uint32 jiffies = AniCodec::JiffiesOf(frame.delay);
            const uint32 kept = AniCodec::MillisecondsOf(jiffies);
            // Said only where the delay read back differs in whole milliseconds: 67 ms is
            // kept as 4 jiffies, which read back as 67 ms again.
            const bool exact = kept == frame.delay;
            // After a failed encode no warning is given, as there is no file for it to describe.
            if (status != B_OK || exact || warnings == nullptr ||
                std::find(told.begin(), told.end(), frame.delay) != told.end())
                continue;
            told.push_back(frame.delay);
            warnings->push_back("the delay of " + std::to_string(frame.delay) +
                                " ms is written as " + std::to_string(jiffies) +
                                (jiffies == 1 ? " jiffy" : " jiffies") + " of 1/60 s (" +
                                std::to_string(kept) + " ms)");
        }
        break;
    }
    case CursorFormat::kXbm: {
        std::string stem;
        std::string maskPath;
        XbmPaths(path, stem, maskPath);
        // The text of an XBM file declares C names, so the leaf is turned into an identifier:
        // "out/arrow.xbm" is named from "arrow", and its mask has the same name with "_mask" after
        // it.
        const std::string name = CIdentifier::Make(LeafOf(stem).c_str());
        XbmCodec::Bitmap image;
        XbmCodec::Bitmap mask;
        XbmCodec::Split(frames[0].images[0], image, mask);
        const std::string imageText = XbmCodec::Format(image, name);
        const std::string maskText = XbmCodec::Format(mask, name + "_mask");
        // The error names the file: the pair's two leaves differ.
        status = FileBytes::SaveTogether({path, maskPath}, {imageText, maskText}, error);
        if (status != B_OK) {
            // The last slash before the first ": " ends the folder part, so "out/arrow.xbm:
            // reason" becomes "arrow.xbm: reason". Starting there keeps a slash within the reason
            // from being taken for it.
            const size_t slash = error.rfind('/', error.find(": "));
            if (slash != std::string::npos)
                error.erase(0, slash + 1);
        }
        return status;
    }
    case CursorFormat::kTheme: {
        std::vector<std::string> names;
        for (const FileCursor& cursor : cursors) {
            if (!CursorTheme::UsableName(cursor.name, error))
                return B_BAD_VALUE;
            // The name is the file's name, so a second cursor with it would be saved to the same
            // path, perhaps at the same moment on another thread.
            if (std::find(names.begin(), names.end(), cursor.name) != names.end()) {
                error = "two cursors are named \"" + cursor.name +
                        "\": a theme holds one file for each name";
                return B_BAD_VALUE;
            }
            names.push_back(cursor.name);
        }
        std::string name = options.themeName.empty() ? LeafOf(path) : options.themeName;
        for (char c : name) {
            // Compared as unsigned so that UTF-8 letters pass. A line break must not, since the
            // name becomes one line of index.theme.
            if ((unsigned char)c < 0x20 || c == 0x7f) {
                error = "a theme's name cannot hold a control character";
                return B_BAD_VALUE;
            }
        }
        const std::string comment =
            options.themeComment.empty() ? "Cursors made with Tallis" : options.themeComment;
        for (char c : comment) {
            if ((unsigned char)c < 0x20 || c == 0x7f) {
                error = "a theme's comment cannot hold a control character";
                return B_BAD_VALUE;
            }
        }
        // Each cursor's images are made as its file is, on the thread that writes it.
        return CursorTheme::Write(
            path, CursorTheme::IndexText(name, comment), names,
            [&](size_t i, std::vector<uint8>& bytes, std::string& itsError) {
                // Runs on several threads, so it may only read cursors and sizes. The delay is 0
                // because each file holds a single still image.
                return XcursorCodec::Encode({FrameOf(cursors[i], sizes, 0)}, bytes, itsError);
            },
            error);
    }
    default:
        error = std::string("the ") + cursor_format_label(format) + " format is not written here";
        return B_BAD_VALUE;
    }
    // PNG, .cur, Xcursor and .ani arrive here with their bytes; a failed encode ends before the
    // file at path is touched.
    if (status != B_OK)
        return status;
    return FileBytes::Save(path, bytes.data(), bytes.size(), error);
}

status_t CursorWriter::Check(CursorFormat format, const char* path,
                             const std::vector<FileCursor>& cursors, const Options& options,
                             std::string& error)
{
    // Sizes are worked out as in Write, so the defaults agree. The caller must pass the same
    // cursors and options it wrote with, or the check reports differences.
    std::vector<uint32> sizes;
    status_t status = Sizes(format, options, sizes, error);
    if (status != B_OK)
        return status;
    if (format == CursorFormat::kTheme)
        return CheckTheme(path, cursors, sizes, options, error);
    return CheckFile(format, path, cursors, sizes, options, LeafOf(path), error);
}

status_t CursorWriter::WriteChecked(CursorFormat format, const char* path,
                                    const std::vector<FileCursor>& cursors, const Options& options,
                                    std::string& error, std::vector<std::string>* warnings)
{
    status_t status = Write(format, path, cursors, options, error, warnings);
    // The check runs only on a completed write. If it fails, the file stays where it was written
    // and the warnings already added remain.
    if (status == B_OK)
        status = Check(format, path, cursors, options, error);
    return status;
}
