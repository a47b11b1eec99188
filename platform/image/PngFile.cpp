// PNG files: the bitmap's pixels as 8-bit RGB or RGBA rows, compressed and framed by libpng's
// simplified writer, which reports its errors by its result rather than by a long jump.
#include "platform/image/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

#include "platform/interface/BBitmap.h"
#include "platform/interface/PixelReader.h"

status_t write_png(const BBitmap& bitmap, const char* path, bool alpha)
{
    if (!bitmap.IsValid() || path == nullptr)
        return B_BAD_VALUE;
    const PixelReader reader(bitmap.ColorSpace());
    if (!reader.IsValid())
        return B_BAD_VALUE;
    const int32 width = int32(bitmap.Bounds().right) + 1;
    const int32 height = int32(bitmap.Bounds().bottom) + 1;
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());

    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8> rows;
    try {
        rows.resize(size_t(width) * size_t(height) * channels);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    uint8* out = rows.data();
    for (int32 y = 0; y < height; y++) {
        const uint8* row = bits + size_t(y) * size_t(bitmap.BytesPerRow());
        for (int32 x = 0; x < width; x++) {
            const uint32 pixel = reader.Read(row, x);
            *out++ = uint8(pixel >> 16);
            *out++ = uint8(pixel >> 8);
            *out++ = uint8(pixel);
            if (alpha)
                *out++ = uint8(pixel >> 24);
        }
    }

    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    FILE* file = fopen(path, "wb");
    if (file == nullptr)
        return status_from_errno(errno);
    // A failed write inside libpng leaves its errno; the flush catches what stdio still held,
    // since fclose may report success after a failed flush.
    errno = 0;
    const bool encoded = png_image_write_to_stdio(&image, file, 0, rows.data(),
                                                  png_int_32(width * channels), nullptr) != 0;
    const int encodeError = errno;
    png_image_free(&image);
    const bool flushed = encoded && fflush(file) == 0 && ferror(file) == 0;
    const int flushError = errno;
    const bool closed = fclose(file) == 0;
    if (!encoded)
        return status_from_errno(encodeError);
    if (!flushed)
        return status_from_errno(flushError != 0 ? flushError : EIO);
    if (!closed)
        return status_from_errno(errno);
    return B_OK;
}
