// PNG files: one IHDR, one zlib-compressed IDAT and IEND, each with its CRC.
#include "platform/testing/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/interface/BBitmap.h"
#include "platform/interface/GraphicsDefs.h"

namespace {

// Encodes a bitmap as a whole PNG file in memory, then writes it out in one call. The pixels
// become 8-bit RGB or RGBA rows, are compressed together, and are wrapped into chunks with their
// length and checksum. Since the file is opened after the encoding, a bitmap that cannot be
// encoded leaves a file already at the path as it was.
void PutBigEndian(std::vector<uint8>& out, uint32 value)
{
    out.push_back(uint8(value >> 24));
    out.push_back(uint8(value >> 16));
    out.push_back(uint8(value >> 8));
    out.push_back(uint8(value));
}

// The length counts the data alone, while the CRC covers type and data, which is why start is
// taken after the length. An empty IEND has length 0 and a CRC over its four letters.
void PutChunk(std::vector<uint8>& out, const char* type, const std::vector<uint8>& data)
{
    PutBigEndian(out, uint32(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    PutBigEndian(out, uint32(crc));
}

} // namespace

status_t write_png(const BBitmap& bitmap, const char* path, bool alpha)
{
    if (!bitmap.IsValid() || path == nullptr)
        return B_BAD_VALUE;
    const color_space space = bitmap.ColorSpace();
    // Bounds are inclusive: a right edge of 99 means 100 pixels.
    const int32 width = int32(bitmap.Bounds().right) + 1;
    const int32 height = int32(bitmap.Bounds().bottom) + 1;
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    const rgb_color* palette = system_colors()->color_list;

    // Rows of RGB or RGBA, each after its filter byte (0, none).
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8> raw;
    // The extra 1 is the filter byte: 10 by 2 pixels in RGB need 2 * (10 * 3 + 1) = 62 bytes.
    raw.reserve(size_t(height) * (size_t(width) * channels + 1));
    for (int32 y = 0; y < height; y++) {
        raw.push_back(0);
        const uint8* row = bits + size_t(y) * size_t(bitmap.BytesPerRow());
        for (int32 x = 0; x < width; x++) {
            uint8 red = 0, green = 0, blue = 0, opacity = 255;
            switch (space) {
            case B_RGB32:
            case B_RGBA32: {
                // Alpha sits in the top byte: 0xFF204060 gives red 0x20, green 0x40 and blue 0x60.
                const uint32 pixel = reinterpret_cast<const uint32*>(row)[x];
                if (space == B_RGBA32)
                    opacity = uint8(pixel >> 24);
                red = uint8(pixel >> 16);
                green = uint8(pixel >> 8);
                blue = uint8(pixel);
                break;
            }
            case B_CMAP8:
                red = palette[row[x]].red;
                green = palette[row[x]].green;
                blue = palette[row[x]].blue;
                break;
            case B_GRAY8:
                red = green = blue = row[x];
                break;
            // Spaces without a conversion end the call at the first pixel, before any file is
            // opened.
            case B_NO_COLOR_SPACE:
            case B_RGB24:
            case B_RGB16:
            case B_RGB15:
            case B_GRAY1:
                return B_BAD_VALUE;
            }
            raw.push_back(red);
            raw.push_back(green);
            raw.push_back(blue);
            if (alpha)
                raw.push_back(opacity);
        }
    }

    // The worst-case size goes in; compress2 replaces it with the real one, to which the buffer is
    // then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        return B_NO_MEMORY;
    packed.resize(packedSize);

    std::vector<uint8> header;
    PutBigEndian(header, uint32(width));
    PutBigEndian(header, uint32(height));
    header.push_back(8);             // bits per channel
    header.push_back(alpha ? 6 : 2); // RGBA or RGB
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);

    std::vector<uint8> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", std::vector<uint8>());

    FILE* out = fopen(path, "wb");
    if (out == nullptr)
        return status_from_errno(errno);
    const bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    // Saved now because fclose may change errno.
    const int writeError = written ? 0 : errno;
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    const bool closed = fclose(out) == 0;
    if (!written)
        return status_from_errno(writeError);
    if (!closed)
        return status_from_errno(errno);
    return B_OK;
}

status_t dump_png(const BBitmap& bitmap, const char* name)
{
    const char* folder = getenv("TALLIS_DUMP_DIR");
    if (folder == nullptr || folder[0] == '\0' || name == nullptr)
        return B_OK;
    const std::string path = std::string(folder) + "/" + name;
    return write_png(bitmap, path.c_str());
}
