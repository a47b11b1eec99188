// libpng's own interface, with its errors taken back by a long jump: between setjmp and any
// libpng call nothing with a destructor is made, and the jump lands where everything libpng
// allocated is freed with its structures.
#include "formats/PngCodec.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <png.h>

namespace {

// The caller's bytes as a stream for libpng. at never passes length, which ReadFromMemory relies
// on when it subtracts the two.
struct ReadState
{
    const uint8* bytes;
    size_t length;
    size_t at;
    char message[200];
};

// The output of one encoding. failed marks a lack of memory, so that Encode can tell it from
// libpng's other errors without comparing messages.
struct WriteState
{
    std::vector<uint8>* out;
    bool failed;
    char message[200];
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    ReadState* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // Comparing with what is left, rather than adding length to at, cannot overflow. With 10 bytes
    // left a request for 12 ends in png_error, which does not return, so the copy below is never
    // reached.
    if (length > state->length - state->at)
        png_error(png, "the file is truncated");
    memcpy(data, state->bytes + state->at, length);
    state->at += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length)
{
    WriteState* state = static_cast<WriteState*>(png_get_io_ptr(png));
    // The vector may throw while it grows, and a C++ exception must not unwind through libpng's C
    // frames; it is turned into libpng's own kind of error.
    try {
        state->out->insert(state->out->end(), data, data + length);
    } catch (...) {
        state->failed = true;
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

// libpng requires that its error handler never return. The text is saved first, since the jump
// goes straight to the setjmp branch of the decoder or encoder.
void KeepError(png_structp png, png_const_charp message)
{
    char* target = static_cast<char*>(png_get_error_ptr(png));
    // The 200 must match the message arrays of ReadState and WriteState: only a bare pointer to
    // one of them arrives here, so sizeof cannot give the length.
    snprintf(target, 200, "%s", message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// A hot-spot coordinate of a tEXt chunk: decimal digits only, inside [0, limit).
bool ParseCoordinate(const char* text, size_t length, uint32 limit, int32& value)
{
    // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot wrap.
    // Leading zeros count towards the nine.
    if (length == 0 || length > 9)
        return false;
    uint32 number = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + uint32(text[i] - '0');
    }
    // For a width of 32, "31" is taken and "32" refused. value is left alone on every refusal.
    if (number >= limit)
        return false;
    value = int32(number);
    return true;
}

// What libpng gives of a file, in plain memory: the functions that call libpng hold nothing
// with a destructor, since a long jump out of libpng skips destructors.
struct Decoded
{
    uint32 width;
    uint32 height;
    // Owned by whoever called DecodeWithLibpng once it returns 0; after a failure it has been
    // freed already and this field is not set.
    png_bytep pixels; // malloc'd RGBA rows
    int32 hotX;
    int32 hotY;
    const char* hotError; // the chunk whose value is no pixel, or null
};

// 0, or 1 with libpng's reason in state->message.
int DecodeWithLibpng(ReadState* state, Decoded* out)
{
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, state->message, KeepError, IgnoreWarning);
    if (png == nullptr) {
        snprintf(state->message, sizeof(state->message), "out of memory");
        return 1;
    }
    png_infop info = png_create_info_struct(png);
    // Set after setjmp and read after a jump back: volatile, so the jump cannot lose them.
    png_bytep volatile pixels = nullptr;
    png_bytepp volatile rows = nullptr;
    // Reached in two ways: at once when info could not be made, or by a jump from any libpng error
    // further down. Both pointers start as null and free accepts null, so the one branch cleans up
    // whatever stage was reached.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        free(pixels);
        free(rows);
        if (info == nullptr)
            snprintf(state->message, sizeof(state->message), "out of memory");
        return 1;
    }
    png_set_read_fn(png, state, ReadFromMemory);
    png_set_user_limits(png, CursorImage::kMaxSize, CursorImage::kMaxSize);
    // No ancillary chunk may hold more than a cursor's file could need.
    png_set_chunk_cache_max(png, 1000);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    const uint32 width = png_get_image_width(png, info);
    const uint32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // The steps from here to the filler bring every PNG type to 8-bit RGBA. A 4-bit grey image,
    // for instance, is widened to 8 bits, turned into three equal channels and given an alpha
    // byte. type and depth keep the file's original values throughout.
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only where the image has no alpha channel by now, so real
    // transparency, from tRNS too, is kept.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow all the transformations: only then does the row size asked for below describe
    // the converted rows.
    png_read_update_info(png, info);
    // Guards the buffer allocated next, whose rows are four bytes a pixel: a width of 32 must give
    // 128. A longer row would make libpng write past its end.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row layout");
    pixels = static_cast<png_bytep>(malloc(size_t(width) * height * 4));
    rows = static_cast<png_bytepp>(malloc(sizeof(png_bytep) * height));
    if (pixels == nullptr || rows == nullptr)
        png_error(png, "out of memory");
    for (uint32 y = 0; y < height; y++)
        rows[y] = pixels + size_t(y) * width * 4;
    png_read_image(png, rows);
    // Reads the chunks behind the image data as well, so a hot spot stored there is found like one
    // stored in front.
    png_read_end(png, info);
    out->width = width;
    out->height = height;
    out->hotX = 0;
    out->hotY = 0;
    out->hotError = nullptr;
    // The texts belong to info and must be parsed before it is destroyed. A coordinate whose chunk
    // is absent stays 0; of two valid chunks with one key the later counts, while a bad value is
    // remembered in hotError even if a good one follows.
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; i++) {
        const bool isX = strcmp(texts[i].key, "x_hot") == 0;
        if (!isX && strcmp(texts[i].key, "y_hot") != 0)
            continue;
        if (!ParseCoordinate(texts[i].text, texts[i].text_length, isX ? width : height,
                             isX ? out->hotX : out->hotY))
            out->hotError = isX ? "x_hot" : "y_hot";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    free(rows);
    out->pixels = pixels;
    return 0;
}

// 0, or 1 with the reason in state->message (state->failed when memory ran out).
int EncodeWithLibpng(const CursorImage* image, WriteState* state)
{
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, state->message, KeepError, IgnoreWarning);
    if (png == nullptr) {
        state->failed = true;
        return 1;
    }
    png_infop info = png_create_info_struct(png);
    png_bytepp volatile rows = nullptr;
    char hot[2][16];
    snprintf(hot[0], sizeof(hot[0]), "%d", int(image->HotX()));
    snprintf(hot[1], sizeof(hot[1]), "%d", int(image->HotY()));
    png_text texts[2];
    // Zeroing also leaves the text lengths at 0, which is fine because png_set_text measures the
    // strings itself.
    memset(texts, 0, sizeof(texts));
    char keyX[] = "x_hot";
    char keyY[] = "y_hot";
    texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[0].key = keyX;
    texts[0].text = hot[0];
    texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[1].key = keyY;
    texts[1].text = hot[1];
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        free(rows);
        if (info == nullptr)
            state->failed = true;
        return 1;
    }
    png_set_write_fn(png, state, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, image->Width(), image->Height(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Set before png_write_info, so the hot spot goes into the file ahead of the image data.
    png_set_text(png, info, texts, 2);
    png_write_info(png, info);
    rows = static_cast<png_bytepp>(malloc(sizeof(png_bytep) * (image->Height() + 1)));
    if (rows == nullptr) {
        state->failed = true;
        png_error(png, "out of memory");
    }
    for (uint32 y = 0; y < image->Height(); y++)
        rows[y] = const_cast<png_bytep>(image->PixelAt(0, y));
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(rows);
    return 0;
}

} // namespace

// Checks the chunk lengths and the header's size by hand before libpng sees the bytes, then
// decodes into malloc'd memory and copies that into image. image is assigned only after the
// decoding and the hot spot have both passed.
status_t PngCodec::Read(const void* bytes, size_t length, CursorImage& image, std::string& error)
{
    ReadState state = {static_cast<const uint8*>(bytes), length, 0, {0}};
    if (length < 8 || png_sig_cmp(static_cast<png_const_bytep>(bytes), 0, 8) != 0) {
        error = "it is not a PNG file";
        return B_BAD_DATA;
    }
    // Every chunk must lie inside the file: libpng allocates a chunk's length before it reads
    // the chunk, so a hostile length would cost that much memory before the file runs out.
    for (size_t at = 8; at + 8 <= length;) {
        const uint8* b = state.bytes + at;
        // 64 bits wide, so that adding 12 to the largest length, 0xffffffff, cannot wrap to a
        // small number.
        const uint64_t chunk = uint32(b[0]) << 24 | uint32(b[1]) << 16 | uint32(b[2]) << 8 | b[3];
        // The 12 are the chunk's length, type and checksum, four bytes each. An IHDR with 13 bytes
        // of data at offset 8 takes 25 bytes, and the next chunk begins at 33.
        if (chunk + 12 > length - at) {
            error = "the PNG file is truncated";
            return B_BAD_DATA;
        }
        at += size_t(chunk) + 12;
        // Whatever follows the end chunk is not examined. A file that stops without one passes
        // this loop and is left for libpng to refuse.
        if (memcmp(b + 4, "IEND", 4) == 0)
            break;
    }
    // The header's size first, so that a refusal names it rather than libpng's limit.
    if (length >= 24 && memcmp(state.bytes + 12, "IHDR", 4) == 0) {
        // Width and height are big-endian and start at byte 16, after the 8-byte signature and the
        // chunk's length and type.
        const uint8* b = state.bytes + 16;
        const uint32 w = uint32(b[0]) << 24 | uint32(b[1]) << 16 | uint32(b[2]) << 8 | b[3];
        const uint32 h = uint32(b[4]) << 24 | uint32(b[5]) << 16 | uint32(b[6]) << 8 | b[7];
        if (w > CursorImage::kMaxSize || h > CursorImage::kMaxSize) {
            error = "the PNG image is " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, more than " + std::to_string(CursorImage::kMaxSize);
            return B_BAD_DATA;
        }
    }
    Decoded decoded = {0, 0, nullptr, 0, 0, nullptr};
    if (DecodeWithLibpng(&state, &decoded) != 0) {
        // These texts must stay the same as those written in the functions above: the comparison
        // is what separates B_NO_MEMORY from damaged data.
        if (strcmp(state.message, "out of memory") == 0) {
            error = status_text(B_NO_MEMORY);
            return B_NO_MEMORY;
        }
        if (strcmp(state.message, "the file is truncated") == 0)
            error = "the PNG file is truncated";
        else if (state.message[0] != '\0')
            error = std::string("the PNG file is damaged: ") + state.message;
        else
            error = "the PNG file is damaged";
        return B_BAD_DATA;
    }
    // From here on the decoded pixels are this function's to free, on each way out.
    if (decoded.hotError != nullptr) {
        free(decoded.pixels);
        error = std::string("the PNG file's ") + decoded.hotError + " is not a pixel of the image";
        return B_BAD_DATA;
    }
    try {
        image = CursorImage(decoded.width, decoded.height);
    } catch (const std::bad_alloc&) {
        free(decoded.pixels);
        error = status_text(B_NO_MEMORY);
        return B_NO_MEMORY;
    }
    // One copy for the whole image, which relies on CursorImage keeping its rows without gaps,
    // four bytes a pixel.
    memcpy(image.Pixels(), decoded.pixels, size_t(decoded.width) * decoded.height * 4);
    image.SetHotSpot(decoded.hotX, decoded.hotY);
    free(decoded.pixels);
    return B_OK;
}

// Output grows in out while libpng writes. After an error the part already written is dropped, so
// out holds either a complete PNG file or nothing.
status_t PngCodec::Encode(const CursorImage& image, std::vector<uint8>& out, std::string& error)
{
    out.clear();
    WriteState state = {&out, false, {0}};
    if (EncodeWithLibpng(&image, &state) != 0) {
        out.clear();
        if (state.failed) {
            error = status_text(B_NO_MEMORY);
            return B_NO_MEMORY;
        }
        error = std::string("encoding the PNG file failed: ") + state.message;
        return B_ERROR;
    }
    return B_OK;
}
