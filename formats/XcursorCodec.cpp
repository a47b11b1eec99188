// Xcursor files in memory through libXcursor's XcursorFile callbacks.
#include "formats/XcursorCodec.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <X11/Xcursor/Xcursor.h>

#include "formats/ByteSpan.h"

namespace {

// Converts between Xcursor files held in memory and frames of images, leaving the file format to
// libXcursor. Three callbacks stand in for a file: they share one Memory, whose position each of
// them reads and moves. Read runs Validate over the table before the library sees the bytes, then
// regroups the loaded images from runs of one size into frames. Encode goes the opposite way, size
// by size, and lets the library write into the output vector. Colours are premultiplied in the
// file and at full strength in CursorImage, so both directions convert them.
const uint32 kImageType = 0xfffd0002u;
const uint32 kImageHeaderLength = 36;
const uint32 kFileHeaderLength = 16;
const uint32 kTocEntryLength = 12;

struct Memory
{
    const uint8* bytes;
    // Null when reading. SeekMemory tells by it whether the end is that of the growing output or
    // that of the fixed input.
    std::vector<uint8>* out;
    size_t length;
    size_t at;
};

int ReadMemory(XcursorFile* file, unsigned char* buffer, int length)
{
    Memory* memory = static_cast<Memory*>(file->closure);
    // Also covers a position that a seek has put beyond the end, which would make the subtraction
    // below wrap around.
    if (length <= 0 || memory->at >= memory->length)
        return 0;
    size_t count = size_t(length);
    // A request that runs past the end is answered with what is left: 10 bytes asked for with 4
    // remaining returns 4.
    if (count > memory->length - memory->at)
        count = memory->length - memory->at;
    memcpy(buffer, memory->bytes + memory->at, count);
    memory->at += count;
    return int(count);
}

int WriteMemory(XcursorFile* file, unsigned char* buffer, int length)
{
    Memory* memory = static_cast<Memory*>(file->closure);
    if (length <= 0)
        return 0;
    std::vector<uint8>& out = *memory->out;
    // The caller is the C library, so an exception must not leave this function; running out of
    // memory is reported as -1 instead.
    try {
        // Grows the vector only where the write passes its end. After a seek backwards it
        // overwrites, and after one past the end resize fills the gap with zeros.
        if (out.size() < memory->at + size_t(length))
            out.resize(memory->at + size_t(length));
    } catch (...) {
        return -1;
    }
    memcpy(out.data() + memory->at, buffer, size_t(length));
    memory->at += size_t(length);
    return length;
}

int SeekMemory(XcursorFile* file, long offset, int whence)
{
    Memory* memory = static_cast<Memory*>(file->closure);
    const size_t end = memory->out != nullptr ? memory->out->size() : memory->length;
    long base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? long(memory->at) : long(end));
    // Tests the sum before it is formed: a negative offset must not lead before the start, nor a
    // positive one past LONG_MAX.
    if (offset < 0 ? base < -offset : offset > LONG_MAX - base)
        return -1;
    const long target = base + offset;
    // The new position is returned as an int, so one above INT_MAX cannot be reported.
    if (target > INT_MAX)
        return -1;
    memory->at = size_t(target);
    return int(target);
}

// Checks what libXcursor will read: the header, the table, and every image chunk it names.
status_t Validate(const ByteSpan& file, std::string& error)
{
    uint32 headerLength = 0;
    uint32 version = 0;
    uint32 count = 0;
    if (!file.U32(4, headerLength) || !file.U32(8, version) || !file.U32(12, count)) {
        error = "the Xcursor file is truncated";
        return B_BAD_DATA;
    }
    // The upper bound is also what keeps the subtraction in the next check from wrapping around.
    if (headerLength < kFileHeaderLength || headerLength > file.Length()) {
        error = "the Xcursor file's header is damaged";
        return B_BAD_DATA;
    }
    // Multiplied in 64 bits, where a 32-bit count times 12 cannot overflow.
    if (uint64_t(count) * kTocEntryLength > file.Length() - headerLength) {
        error =
            "the Xcursor file's table of " + std::to_string(count) + " entries runs past its end";
        return B_BAD_DATA;
    }
    uint32 images = 0;
    uint64_t pixelBytes = 0;
    for (uint32 i = 0; i < count; i++) {
        const uint64_t entry = uint64_t(headerLength) + uint64_t(i) * kTocEntryLength;
        uint32 type = 0;
        uint32 position = 0;
        // These two reads need no check, since the table was found to fit. The position is the
        // third field of the 12-byte entry.
        file.U32(entry, type);
        file.U32(entry + 8, position);
        // Entries of other types, such as comments, are passed over and not counted.
        if (type != kImageType)
            continue;
        images++;
        uint32 chunkLength = 0;
        uint32 width = 0;
        uint32 height = 0;
        // The chunk's first field is its header length; width and height are at 16 and 20. Holds
        // covers the rest of the 36 header bytes.
        if (!file.U32(uint64_t(position), chunkLength) ||
            !file.U32(uint64_t(position) + 16, width) ||
            !file.U32(uint64_t(position) + 20, height) ||
            !file.Holds(position, kImageHeaderLength)) {
            error = "the Xcursor file's image " + std::to_string(images) + " lies past its end";
            return B_BAD_DATA;
        }
        if (width > CursorImage::kMaxSize || height > CursorImage::kMaxSize) {
            error = "the Xcursor file's image " + std::to_string(images) + " is " +
                    std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                    std::to_string(CursorImage::kMaxSize);
            return B_BAD_DATA;
        }
        if (width == 0 || height == 0) {
            error = "the Xcursor file's image " + std::to_string(images) + " is empty";
            return B_BAD_DATA;
        }
        // The pixels, 4 bytes each, are expected after the header length the chunk itself gives.
        if (chunkLength < kImageHeaderLength ||
            !file.Holds(uint64_t(position) + chunkLength, uint64_t(width) * height * 4)) {
            error = "the Xcursor file is truncated in image " + std::to_string(images);
            return B_BAD_DATA;
        }
        // Entries of the table may point at one image: together they may hold no more than
        // the file does.
        pixelBytes += uint64_t(width) * height * 4;
        // A 64 x 64 image takes 16384 bytes. Two entries naming it add up to 32768, which a file
        // of about 17000 bytes cannot hold, so they are refused.
        if (pixelBytes > file.Length() || pixelBytes > CursorImage::kMaxPixelBytes) {
            error = "the Xcursor file's table names more images than it holds";
            return B_BAD_DATA;
        }
    }
    if (images == 0) {
        error = "the Xcursor file holds no image";
        return B_BAD_DATA;
    }
    return B_OK;
}

} // namespace

status_t XcursorCodec::Read(const void* bytes, size_t length, std::vector<CursorFrame>& frames,
                            std::string& error)
{
    frames.clear();
    const ByteSpan file(bytes, length);
    // The length is tested first, so memcmp does not read beyond a shorter input.
    if (length < 4 || memcmp(bytes, "Xcur", 4) != 0) {
        error = "it is not an Xcursor file";
        return B_BAD_DATA;
    }
    // SeekMemory reports positions as int, so a longer file could not be addressed to its end.
    if (length > size_t(INT_MAX)) {
        error = "the Xcursor file is too large";
        return B_BAD_DATA;
    }
    status_t status = Validate(file, error);
    if (status != B_OK)
        return status;

    Memory memory = {static_cast<const uint8*>(bytes), nullptr, length, 0};
    XcursorFile source = {&memory, ReadMemory, WriteMemory, SeekMemory};
    XcursorImages* images = XcursorXcFileLoadAllImages(&source);
    if (images == nullptr) {
        error = "the Xcursor file is damaged";
        return B_BAD_DATA;
    }
    // Sizes in the order they first appear, each with its run of images.
    std::vector<XcursorDim> sizes;
    // Holds pointers into what libXcursor loaded, so images must not be destroyed until the frames
    // are filled.
    std::vector<std::vector<const XcursorImage*>> runs;
    for (int i = 0; i < images->nimage; i++) {
        const XcursorImage* image = images->images[i];
        size_t run = 0;
        // A linear search keeps the sizes in order of appearance. Images of sizes 24, 24, 32, 32
        // give the runs 24: a, b and 32: c, d, and from these the frames (a, c) and (b, d).
        while (run < sizes.size() && sizes[run] != image->size)
            run++;
        if (run == sizes.size()) {
            sizes.push_back(image->size);
            runs.emplace_back();
        }
        runs[run].push_back(image);
    }
    // The longest run sets the number of frames; a size with fewer images is missing from the
    // later ones.
    size_t frameCount = 0;
    for (const auto& run : runs)
        frameCount = run.size() > frameCount ? run.size() : frameCount;
    // The library's images have no destructor to free them, so running out of memory is caught
    // here, to destroy them and drop the half-filled frames.
    try {
        frames.resize(frameCount);
        for (size_t f = 0; f < frameCount; f++) {
            for (const auto& run : runs) {
                if (f >= run.size())
                    continue;
                const XcursorImage* source = run[f];
                // A frame has one delay, taken from the first size that has an image for it.
                if (frames[f].images.empty())
                    frames[f].delay = source->delay;
                CursorImage image(source->width, source->height);
                // libXcursor takes a hot spot on the image's far edge; it is brought to the
                // last pixel.
                image.SetHotSpot(
                    int32(source->xhot < source->width ? source->xhot : source->width - 1),
                    int32(source->yhot < source->height ? source->yhot : source->height - 1));
                uint8* out = image.Pixels();
                const size_t count = size_t(source->width) * source->height;
                for (size_t p = 0; p < count; p++, out += 4) {
                    const XcursorPixel pixel = source->pixels[p];
                    const uint32 alpha = pixel >> 24;
                    uint32 red = (pixel >> 16) & 0xff;
                    uint32 green = (pixel >> 8) & 0xff;
                    uint32 blue = pixel & 0xff;
                    // Premultiplied: the colour is brought back to full strength.
                    if (alpha != 0 && alpha != 255) {
                        // Alpha 128 with a stored 64 gives 64 * 255 / 128 = 127. A colour above
                        // its alpha would exceed a byte, 200 at alpha 100 giving 510, and is
                        // capped at 255. Alpha 0 is left out above because it would divide by
                        // zero.
                        red = red * 255 / alpha > 255 ? 255 : red * 255 / alpha;
                        green = green * 255 / alpha > 255 ? 255 : green * 255 / alpha;
                        blue = blue * 255 / alpha > 255 ? 255 : blue * 255 / alpha;
                    }
                    out[0] = uint8(red);
                    out[1] = uint8(green);
                    out[2] = uint8(blue);
                    out[3] = uint8(alpha);
                }
                frames[f].images.push_back(std::move(image));
            }
        }
    } catch (const std::bad_alloc&) {
        XcursorImagesDestroy(images);
        frames.clear();
        error = status_text(B_NO_MEMORY);
        return B_NO_MEMORY;
    }
    XcursorImagesDestroy(images);
    return B_OK;
}

status_t XcursorCodec::Encode(const std::vector<CursorFrame>& frames, std::vector<uint8>& out,
                              std::string& error)
{
    out.clear();
    if (frames.empty() || frames[0].images.empty()) {
        error = "there is no cursor to write";
        return B_BAD_VALUE;
    }
    // The first frame decides how many sizes are written.
    const size_t sizeCount = frames[0].images.size();
    const size_t total = frames.size() * sizeCount;
    // XcursorImagesCreate takes the count as an int.
    if (total > size_t(INT_MAX)) {
        error = "there are too many images for one Xcursor file";
        return B_BAD_VALUE;
    }
    XcursorImages* images = XcursorImagesCreate(int(total));
    if (images == nullptr) {
        error = status_text(B_NO_MEMORY);
        return B_NO_MEMORY;
    }
    // Sizes outside, frames inside: 2 sizes and 3 frames are stored as three images of the first
    // size, then three of the second. Read relies on this order within a size to tell the frames
    // apart.
    for (size_t s = 0; s < sizeCount; s++) {
        for (const CursorFrame& frame : frames) {
            const CursorImage& source = frame.images[s];
            XcursorImage* image = XcursorImageCreate(int(source.Width()), int(source.Height()));
            if (image == nullptr) {
                // Frees the images stored so far along with the set.
                XcursorImagesDestroy(images);
                error = status_text(B_NO_MEMORY);
                return B_NO_MEMORY;
            }
            // The nominal size is the width; it is the value by which Read groups images into
            // runs.
            image->size = source.Width();
            image->xhot = XcursorDim(source.HotX());
            image->yhot = XcursorDim(source.HotY());
            image->delay = frame.delay;
            const uint8* in = source.Pixels();
            const size_t count = size_t(source.Width()) * source.Height();
            for (size_t p = 0; p < count; p++, in += 4) {
                const uint32 alpha = in[3];
                // Premultiplied, as the format keeps colours.
                image->pixels[p] = alpha << 24 | (in[0] * alpha / 255) << 16 |
                                   (in[1] * alpha / 255) << 8 | (in[2] * alpha / 255);
            }
            // nimage is raised with each image stored, since XcursorImagesDestroy goes by it to
            // free them.
            images->images[images->nimage++] = image;
        }
    }
    // There are no comments to store, but the save call takes a set of them, so an empty one is
    // made.
    XcursorComments* comments = XcursorCommentsCreate(0);
    // No input bytes and a length of 0: the callbacks work on out alone, which was emptied at the
    // start.
    Memory memory = {nullptr, &out, 0, 0};
    XcursorFile target = {&memory, ReadMemory, WriteMemory, SeekMemory};
    const bool saved = comments != nullptr && XcursorXcFileSave(&target, comments, images);
    if (comments != nullptr)
        XcursorCommentsDestroy(comments);
    XcursorImagesDestroy(images);
    if (!saved) {
        // A failed save may have written part of the file, which is not handed to the caller.
        out.clear();
        error = "encoding the Xcursor file failed";
        return B_NO_MEMORY;
    }
    return B_OK;
}
