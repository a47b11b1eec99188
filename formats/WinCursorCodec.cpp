// The .cur format: ICONDIR, ICONDIRENTRY, and a device-independent bitmap per entry whose
// height counts the colour bitmap and the AND mask together.
#include "formats/WinCursorCodec.h"

#include <cstring>

#include "formats/ByteSpan.h"
#include "formats/ByteWriter.h"
#include "formats/PngCodec.h"

namespace {

// Reads a .cur file into the images of one frame and writes a frame back as 1-bit bitmaps with a
// mask. Read walks the directory twice: the first pass charges what the entries' headers claim
// against the budget, the second decodes, through PngCodec where the data begins with the PNG
// signature and through ReadBitmap otherwise. Encode writes the whole directory first and the
// bitmaps after it in the same order, so the sizes and offsets of its first loop must match what
// its second loop writes.
const uint32 kDirectoryLength = 6;
const uint32 kEntryLength = 16;
const uint32 kInfoHeaderLength = 40;

// Rounds a row's bits up to whole 32-bit words, the padding of bitmap rows. 33 pixels of 1 bit
// give (33 + 31) / 32 = 2 words, 8 bytes; 17 pixels of 24 bits give (408 + 31) / 32 = 13 words, 52
// bytes.
size_t RowBytes(uint32 width, uint32 depth)
{
    return ((size_t(width) * depth + 31) / 32) * 4;
}

std::string EntryText(uint32 index)
{
    return "the cursor file's image " + std::to_string(index + 1);
}

// One entry's device-independent bitmap.
status_t ReadBitmap(const ByteSpan& data, uint32 index, CursorImage& image, std::string& error)
{
    uint32 headerLength = 0;
    int32 width = 0;
    int32 doubledHeight = 0;
    uint32 planes = 0;
    uint32 depth = 0;
    uint32 compression = 0;
    uint32 colorsUsed = 0;
    // The getters' results are checked together, so data too short for one of these fields is
    // refused before a value is used.
    if (!data.U32(0, headerLength) || !data.I32(4, width) || !data.I32(8, doubledHeight) ||
        !data.U16(12, planes) || !data.U16(14, depth) || !data.U32(16, compression) ||
        !data.U32(32, colorsUsed)) {
        error = EntryText(index) + " is truncated";
        return B_BAD_DATA;
    }
    (void)planes;
    // A header longer than 40 bytes is accepted: the fields used lie in its first 40, and the
    // palette is found by the length the header states.
    if (headerLength < kInfoHeaderLength || headerLength > data.Length()) {
        error = EntryText(index) + " has a damaged header";
        return B_BAD_DATA;
    }
    // Icons are stored bottom-up; the height is the colour bitmap's and the mask's together.
    if (width <= 0 || doubledHeight <= 0 || doubledHeight % 2 != 0) {
        error = EntryText(index) + " has impossible dimensions";
        return B_BAD_DATA;
    }
    const uint32 w = uint32(width);
    const uint32 h = uint32(doubledHeight) / 2;
    // Checked before the row sizes are computed and the image is allocated, so both work with
    // bounded sides.
    if (w > CursorImage::kMaxSize || h > CursorImage::kMaxSize) {
        error = EntryText(index) + " is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, more than " + std::to_string(CursorImage::kMaxSize);
        return B_BAD_DATA;
    }
    // The pixel loop below handles palette indexes of up to one byte and pixels of 3 or 4 bytes;
    // other depths, 16 bits among them, have no branch there.
    if (compression != 0 ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)) {
        error = EntryText(index) + " has " + std::to_string(depth) +
                " bits a pixel or a compression this reader does not take";
        return B_BAD_DATA;
    }
    // Stays 0 above 8 bits a pixel, whatever the header says of its colours, so the colour bitmap
    // then follows the header directly.
    uint32 paletteCount = 0;
    if (depth <= 8) {
        // A count of 0 stands for a full palette: 16 colours at 4 bits. A smaller one is allowed,
        // a larger one refused.
        paletteCount = colorsUsed != 0 ? colorsUsed : (1u << depth);
        if (paletteCount > (1u << depth)) {
            error =
                EntryText(index) + " has a palette of " + std::to_string(colorsUsed) + " colours";
            return B_BAD_DATA;
        }
    }
    // Palette, colour bitmap and mask follow each other. For 32 x 32 at 4 bits with a 40-byte
    // header: palette at 40, colours at 40 + 16 * 4 = 104, mask at 104 + 16 * 32 = 616, end at 616
    // + 4 * 32 = 744.
    const uint64_t paletteAt = headerLength;
    const uint64_t colorAt = paletteAt + uint64_t(paletteCount) * 4;
    const size_t colorRow = RowBytes(w, depth);
    const size_t maskRow = RowBytes(w, 1);
    const uint64_t maskAt = colorAt + uint64_t(colorRow) * h;
    // The mask comes last, so this one check covers the palette and the colour bitmap as well; the
    // pointers below depend on it. A 32-bit bitmap needs its mask too.
    if (!data.Holds(maskAt, uint64_t(maskRow) * h)) {
        error = EntryText(index) + " is truncated";
        return B_BAD_DATA;
    }
    const uint8* palette = data.Bytes() + paletteAt;
    const uint8* colors = data.Bytes() + colorAt;
    const uint8* masks = data.Bytes() + maskAt;
    image = CursorImage(w, h);
    bool anyAlpha = false;
    for (uint32 y = 0; y < h; y++) {
        // y counts from the top of the image while the first stored row is the bottom one: with h
        // = 32, y = 0 reads row 31.
        const uint8* row = colors + size_t(h - 1 - y) * colorRow;
        const uint8* maskBits = masks + size_t(h - 1 - y) * maskRow;
        for (uint32 x = 0; x < w; x++) {
            uint8* out = image.PixelAt(x, y);
            // The leftmost pixel is in the highest bit: x = 10 is byte 1, shifted right by 5.
            const bool transparent = (maskBits[x / 8] >> (7 - x % 8)) & 1;
            uint8 blue = 0;
            uint8 green = 0;
            uint8 red = 0;
            uint8 alpha = 255;
            if (depth <= 8) {
                // Depths 1, 4 and 8 divide a byte evenly, so an index never straddles two. At 4
                // bits x = 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
                const uint32 bitsAt = x * depth;
                const uint32 value =
                    (row[bitsAt / 8] >> (8 - depth - bitsAt % 8)) & ((1u << depth) - 1);
                // An index past a shortened palette leaves the pixel black instead of reading into
                // the colour bitmap.
                if (value < paletteCount) {
                    blue = palette[value * 4];
                    green = palette[value * 4 + 1];
                    red = palette[value * 4 + 2];
                }
            } else {
                const uint8* pixel = row + size_t(x) * (depth / 8);
                blue = pixel[0];
                green = pixel[1];
                red = pixel[2];
                if (depth == 32) {
                    alpha = pixel[3];
                    // Has to be gathered over the whole bitmap: whether the alpha or the mask
                    // counts is known only after the last pixel.
                    anyAlpha = anyAlpha || alpha != 0;
                }
            }
            if (transparent && depth != 32) {
                // Masked out with a colour left is a pixel that inverts the screen: it shows,
                // and black stands for it.
                const bool inverts = (red | green | blue) != 0;
                red = green = blue = 0;
                alpha = inverts ? 255 : 0;
            }
            out[0] = red;
            out[1] = green;
            out[2] = blue;
            out[3] = alpha;
        }
    }
    // A 32-bit bitmap without any alpha is an old one whose transparency is its mask.
    if (depth == 32 && !anyAlpha) {
        // Rewrites the alpha alone; the colours stay as they were read, even where the mask hides
        // the pixel.
        for (uint32 y = 0; y < h; y++) {
            const uint8* maskBits = masks + size_t(h - 1 - y) * maskRow;
            for (uint32 x = 0; x < w; x++)
                image.PixelAt(x, y)[3] = ((maskBits[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255;
        }
    }
    return B_OK;
}

} // namespace

status_t WinCursorCodec::Read(const void* bytes, size_t length, CursorFrame& frame,
                              std::string& error, uint64_t* budget)
{
    // Old images are dropped before the first check. If a later entry fails, the frame keeps those
    // decoded before it.
    frame = CursorFrame();
    const ByteSpan file(bytes, length);
    uint32 reserved = 0;
    uint32 type = 0;
    uint32 count = 0;
    if (!file.U16(0, reserved) || !file.U16(2, type) || !file.U16(4, count)) {
        error = "the cursor file is truncated";
        return B_BAD_DATA;
    }
    // Type 1 would be an icon, whose directory entries have other values where a cursor's have the
    // hot spot.
    if (reserved != 0 || type != 2) {
        error = "it is not a Windows cursor file";
        return B_BAD_DATA;
    }
    if (count == 0) {
        error = "the cursor file holds no image";
        return B_BAD_DATA;
    }
    if (!file.Holds(kDirectoryLength, uint64_t(count) * kEntryLength)) {
        error =
            "the cursor file's directory of " + std::to_string(count) + " images runs past its end";
        return B_BAD_DATA;
    }
    // What the entries' images will take, from their headers, before any is decoded: entries
    // may share their data, so the file's length alone does not bound it.
    uint64_t ownBudget = CursorImage::kMaxPixelBytes;
    // Refers to the caller's budget or to the local one, so the subtraction below carries over to
    // the next file read with the same budget.
    uint64_t& left = budget != nullptr ? *budget : ownBudget;
    for (uint32 i = 0; i < count; i++) {
        const uint64_t entry = kDirectoryLength + uint64_t(i) * kEntryLength;
        uint32 size = 0;
        uint32 offset = 0;
        // The results need no check here or in the loop below: the whole directory was found to
        // lie within the file.
        file.U32(entry + 8, size);
        file.U32(entry + 12, offset);
        const ByteSpan data = file.Part(offset, size);
        int32 width = 0;
        int32 height = 0;
        static const uint8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        uint64_t pixels = 0;
        // A PNG's width and height are the two big-endian numbers at bytes 16 to 23, hence the 24
        // bytes asked for.
        if (data.Length() >= 24 && memcmp(data.Bytes(), kSignature, 8) == 0) {
            const uint8* b = data.Bytes() + 16;
            pixels = uint64_t(uint32(b[0]) << 24 | uint32(b[1]) << 16 | uint32(b[2]) << 8 | b[3]) *
                     uint64_t(uint32(b[4]) << 24 | uint32(b[5]) << 16 | uint32(b[6]) << 8 | b[7]);
        } else if (data.I32(4, width) && data.I32(8, height) && width > 0 && height > 0) {
            // Halved because the stored height includes the mask: 32 by 64 counts as 1024 pixels,
            // 4096 bytes of RGBA.
            pixels = uint64_t(width) * uint64_t(height) / 2;
        }
        // An entry too large of its own is refused with its size as it is read.
        if (pixels > uint64_t(CursorImage::kMaxSize) * CursorImage::kMaxSize)
            pixels = 0;
        // Compared before it is subtracted, since left is unsigned and would wrap around. What
        // earlier entries took stays taken when this one is refused.
        if (pixels * 4 > left) {
            error = "the cursor file's images are too large together";
            return B_BAD_DATA;
        }
        left -= pixels * 4;
    }
    for (uint32 i = 0; i < count; i++) {
        const uint64_t entry = kDirectoryLength + uint64_t(i) * kEntryLength;
        uint32 hotX = 0;
        uint32 hotY = 0;
        uint32 size = 0;
        uint32 offset = 0;
        file.U16(entry + 4, hotX);
        file.U16(entry + 6, hotY);
        file.U32(entry + 8, size);
        file.U32(entry + 12, offset);
        const ByteSpan data = file.Part(offset, size);
        if (size == 0 || data.Bytes() == nullptr) {
            error = EntryText(i) + " lies past the end of the file";
            return B_BAD_DATA;
        }
        CursorImage image;
        static const uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        status_t status;
        // Eight bytes are enough to choose the decoder; a PNG cut off after them is left for
        // PngCodec to refuse.
        if (data.Length() >= 8 && memcmp(data.Bytes(), kPngSignature, 8) == 0)
            status = PngCodec::Read(data.Bytes(), data.Length(), image, error);
        else
            status = ReadBitmap(data, i, image, error);
        if (status != B_OK)
            return status;
        // The hot spot is the entry's; one outside the image is brought to its edge.
        image.SetHotSpot(int32(hotX < image.Width() ? hotX : image.Width() - 1),
                         int32(hotY < image.Height() ? hotY : image.Height() - 1));
        // The entry's hot spot has by now replaced the one PngCodec::Read may have found in the
        // PNG's text chunks.
        frame.images.push_back(std::move(image));
    }
    return B_OK;
}

status_t WinCursorCodec::Encode(const CursorFrame& frame, std::vector<uint8>& out,
                                std::string& error)
{
    out.clear();
    if (frame.images.empty() || frame.images.size() > 0xffff) {
        error = "a cursor file holds from 1 to 65535 images";
        return B_BAD_VALUE;
    }
    ByteWriter writer(out);
    writer.U16(0);
    writer.U16(2);
    writer.U16(uint32(frame.images.size()));
    // The first bitmap starts right after the directory: with 2 images at 6 + 2 * 16 = 38.
    uint32 offset = kDirectoryLength + kEntryLength * uint32(frame.images.size());
    for (const CursorImage& image : frame.images) {
        if (image.Width() > 256 || image.Height() > 256) {
            error = "a Windows cursor is at most 256 x 256 pixels";
            // The header and perhaps some entries are already written, so they are taken back.
            out.clear();
            return B_BAD_VALUE;
        }
        // Header, two palette entries of 4 bytes, and two bitmaps of equal size. 32 x 32 gives 40
        // + 8 + 4 * 32 * 2 = 304.
        const uint32 size =
            kInfoHeaderLength + 8 + uint32(RowBytes(image.Width(), 1) * image.Height()) * 2;
        // A side has one byte, in which 0 means 256; 256 & 0xff gives just that.
        writer.U8(image.Width() & 0xff);
        writer.U8(image.Height() & 0xff);
        writer.U8(2);
        writer.U8(0);
        writer.U16(uint32(image.HotX()));
        writer.U16(uint32(image.HotY()));
        writer.U32(size);
        writer.U32(offset);
        offset += size;
    }
    for (const CursorImage& image : frame.images) {
        const uint32 w = image.Width();
        const uint32 h = image.Height();
        const size_t row = RowBytes(w, 1);
        writer.U32(kInfoHeaderLength);
        writer.U32(w);
        // Colour bitmap and mask together, which ReadBitmap halves again.
        writer.U32(h * 2);
        writer.U16(1);
        writer.U16(1);
        writer.U32(0);
        writer.U32(uint32(row * h * 2));
        writer.U32(0);
        writer.U32(0);
        writer.U32(2);
        writer.U32(0);
        // Index 0 black, index 1 white.
        writer.U32(0x000000);
        writer.U32(0xffffff);
        // The colour bitmap, then the AND mask, each from the bottom row up: a shown pixel has
        // its mask bit clear and its colour's index, a transparent one its mask bit set and
        // index 0 (the screen left as it is).
        std::vector<uint8> colorBits(row * h, 0);
        std::vector<uint8> maskBits(row * h, 0);
        for (uint32 y = 0; y < h; y++) {
            const size_t at = size_t(h - 1 - y) * row;
            for (uint32 x = 0; x < w; x++) {
                // As used here, kind 0 is transparent and kind 2 white; another kind leaves both
                // bits clear, which is shown black through index 0.
                const int kind = CursorImage::Classify(image.PixelAt(x, y));
                const uint8 bit = uint8(0x80 >> (x % 8));
                if (kind == 0)
                    maskBits[at + x / 8] |= bit;
                else if (kind == 2)
                    colorBits[at + x / 8] |= bit;
            }
        }
        writer.Append(colorBits.data(), colorBits.size());
        writer.Append(maskBits.data(), maskBits.size());
    }
    return B_OK;
}
