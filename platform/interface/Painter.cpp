// The rasteriser: every primitive is cut to each clip rectangle and then written row by row.
#include "platform/interface/Painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/interface/BBitmap.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/PixelReader.h"

namespace {

const clipping_rect kNothing = {0, 0, -1, -1};

inline void FillRow(uint32* row, int32 count, uint32 pixel)
{
    // The hot loop of every fill, so it leans on the C library's vectorised memset and memcpy
    // rather than on a store per pixel: a pixel of four equal bytes (white, for one) is a
    // memset; any other is written sixteen times and then copied onto the rest of the row in
    // doubling runs.
    const uint8 byte = uint8(pixel);
    if (pixel == 0x01010101u * byte) {
        memset(row, byte, size_t(count) * 4);
        return;
    }
    const int32 seed = std::min(count, int32(16));
    for (int32 i = 0; i < seed; i++)
        row[i] = pixel;
    for (int32 done = seed; done < count;) {
        const int32 run = std::min(done, count - done);
        memcpy(row + done, row, size_t(run) * 4);
        done += run;
    }
}

inline uint32 Blend(uint32 under, uint32 over, uint32 coverage)
{
    // Each channel moves from under towards over by coverage / 255, rounded.
    const uint32 inverse = 255 - coverage;
    uint32 result = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32 a = (under >> shift) & 0xFF;
        const uint32 b = (over >> shift) & 0xFF;
        uint32 mixed = a * inverse + b * coverage + 128;
        mixed = (mixed + (mixed >> 8)) >> 8;
        result |= mixed << shift;
    }
    return result;
}

} // namespace

Painter::Painter(const PixelBuffer& buffer, int32 scale)
    : fBuffer(buffer), fScale(std::max(scale, int32(1))), fTouched(kNothing)
{
    fClip.push_back(clipping_rect{0, 0, buffer.width - 1, buffer.height - 1});
}

void Painter::SetClip(const std::vector<clipping_rect>& rects)
{
    const clipping_rect whole = {0, 0, fBuffer.width - 1, fBuffer.height - 1};
    fClip.clear();
    for (const clipping_rect& rect : rects) {
        const clipping_rect cut = intersection_of(ToPixels(rect), whole);
        if (is_valid(cut))
            fClip.push_back(cut);
    }
}

clipping_rect Painter::ToPixels(const clipping_rect& rect) const
{
    if (fScale == 1)
        return rect;
    // Far enough out that nothing is visible, near enough that the products cannot overflow.
    const int64 far = int64(1) << 30;
    auto edge = [&](int32 unit, int64 within) {
        return int32(std::clamp(int64(unit) * fScale + within, -far, far));
    };
    return clipping_rect{edge(rect.left, 0), edge(rect.top, 0), edge(rect.right, fScale - 1),
                         edge(rect.bottom, fScale - 1)};
}

void Painter::Touch(const clipping_rect& rect)
{
    fTouched = union_of(fTouched, rect);
}

clipping_rect Painter::TakeTouched()
{
    const clipping_rect touched = fTouched;
    fTouched = kNothing;
    return touched;
}

void Painter::FillRect(const clipping_rect& rect, uint32 pixel)
{
    const clipping_rect pixels = ToPixels(rect);
    for (const clipping_rect& clip : fClip) {
        const clipping_rect cut = intersection_of(pixels, clip);
        if (!is_valid(cut))
            continue;
        const int32 count = cut.right - cut.left + 1;
        uint32* row = fBuffer.pixels + size_t(cut.top) * size_t(fBuffer.stride) + cut.left;
        for (int32 y = cut.top; y <= cut.bottom; y++, row += fBuffer.stride)
            FillRow(row, count, pixel);
        Touch(cut);
    }
}

void Painter::FillPattern(const clipping_rect& rect, const uint8 pattern[8], uint32 high,
                          uint32 low)
{
    // The pattern's bits are drawing units, so at a larger scale each is a larger block.
    const clipping_rect pixels = ToPixels(rect);
    for (const clipping_rect& clip : fClip) {
        const clipping_rect cut = intersection_of(pixels, clip);
        if (!is_valid(cut))
            continue;
        uint32* row = fBuffer.pixels + size_t(cut.top) * size_t(fBuffer.stride);
        for (int32 y = cut.top; y <= cut.bottom; y++, row += fBuffer.stride) {
            const uint8 bits = pattern[(y / fScale) & 7];
            for (int32 x = cut.left; x <= cut.right; x++)
                row[x] = (bits & (0x80 >> ((x / fScale) & 7))) != 0 ? high : low;
        }
        Touch(cut);
    }
}

void Painter::Plot(int32 x, int32 y, uint32 pixel)
{
    if (fScale != 1) {
        FillRect(clipping_rect{x, y, x, y}, pixel);
        return;
    }
    for (const clipping_rect& clip : fClip) {
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom) {
            fBuffer.pixels[size_t(y) * size_t(fBuffer.stride) + x] = pixel;
            Touch(clipping_rect{x, y, x, y});
            return;
        }
    }
}

void Painter::StrokeLine(int32 x0, int32 y0, int32 x1, int32 y1, uint32 pixel)
{
    // Straight lines, the grid lines and outlines of every view, are fills of one row or column.
    if (y0 == y1) {
        FillRect(clipping_rect{std::min(x0, x1), y0, std::max(x0, x1), y0}, pixel);
        return;
    }
    if (x0 == x1) {
        FillRect(clipping_rect{x0, std::min(y0, y1), x0, std::max(y0, y1)}, pixel);
        return;
    }
    if (fClip.empty())
        return;
    // Along the longer axis every position gets one pixel, on the other axis the line's own
    // position rounded half up: minor = floor(minor0 + (major - major0) * slope + 1/2). That is
    // a function of the line alone, so a line drawn either way round covers the same pixels,
    // and only the positions inside the clip are visited, however long the line.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    const int64 major0 = steep ? y0 : x0, major1 = steep ? y1 : x1;
    const int64 minor0 = steep ? x0 : y0, minor1 = steep ? x1 : y1;
    const int64 span = major1 - major0;
    clipping_rect frame = fClip.front();
    for (const clipping_rect& clip : fClip)
        frame = union_of(frame, clip);
    // The clip's frame in drawing units (the clip lies inside the buffer, at 0 or after).
    frame = clipping_rect{frame.left / fScale, frame.top / fScale, frame.right / fScale,
                          frame.bottom / fScale};
    const int64 low = std::max(std::min(major0, major1), int64(steep ? frame.top : frame.left));
    const int64 high =
        std::min(std::max(major0, major1), int64(steep ? frame.bottom : frame.right));
    for (int64 major = low; major <= high; major++) {
        // span is never 0 here: a line of one point is a one-row fill above.
        int64 numerator = 2 * (minor0 * span + (major - major0) * (minor1 - minor0)) + span;
        int64 denominator = 2 * span;
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        const int64 minor = numerator >= 0 ? numerator / denominator
                                           : -((-numerator + denominator - 1) / denominator);
        if (steep)
            Plot(int32(minor), int32(major), pixel);
        else
            Plot(int32(major), int32(minor), pixel);
    }
}

void Painter::BlendMask(int32 x, int32 y, const uint8* coverage, int32 width, int32 height,
                        int32 pitch, const rgb_color& color)
{
    if (fScale == 1) {
        BlendPixels(x, y, coverage, width, height, pitch, color);
        return;
    }
    if (coverage == nullptr || width <= 0 || height <= 0)
        return;
    // Each coverage byte covers a block of the buffer's pixels.
    const uint32 over = pixel_for(color);
    const clipping_rect area = ToPixels(clipping_rect{x, y, x + width - 1, y + height - 1});
    for (const clipping_rect& clip : fClip) {
        const clipping_rect cut = intersection_of(area, clip);
        if (!is_valid(cut))
            continue;
        for (int32 row = cut.top; row <= cut.bottom; row++) {
            const uint8* source = coverage + size_t(row / fScale - y) * size_t(pitch);
            uint32* target = fBuffer.pixels + size_t(row) * size_t(fBuffer.stride);
            for (int32 column = cut.left; column <= cut.right; column++) {
                const uint8 covered = source[column / fScale - x];
                if (covered != 0)
                    target[column] = Blend(target[column], over, covered);
            }
        }
        Touch(cut);
    }
}

void Painter::BlendPixels(int32 x, int32 y, const uint8* coverage, int32 width, int32 height,
                          int32 pitch, const rgb_color& color)
{
    if (coverage == nullptr || width <= 0 || height <= 0)
        return;
    const uint32 over = pixel_for(color);
    const clipping_rect area = {x, y, x + width - 1, y + height - 1};
    for (const clipping_rect& clip : fClip) {
        const clipping_rect cut = intersection_of(area, clip);
        if (!is_valid(cut))
            continue;
        for (int32 row = cut.top; row <= cut.bottom; row++) {
            const uint8* source = coverage + size_t(row - y) * size_t(pitch) + (cut.left - x);
            uint32* target = fBuffer.pixels + size_t(row) * size_t(fBuffer.stride) + cut.left;
            for (int32 column = cut.left; column <= cut.right; column++, source++, target++) {
                if (*source == 0)
                    continue;
                *target = Blend(*target, over, *source);
            }
        }
        Touch(cut);
    }
}

void Painter::DrawBitmap(const BBitmap& bitmap, const clipping_rect& source,
                         const clipping_rect& destination, drawing_mode mode)
{
    if (!bitmap.IsValid() || !is_valid(source) || !is_valid(destination))
        return;
    const BRect bounds = bitmap.Bounds();
    const clipping_rect whole = {0, 0, int32(bounds.right), int32(bounds.bottom)};
    if (!is_valid(intersection_of(source, whole)))
        return;

    const bool over = mode == B_OP_OVER;
    // Under B_OP_OVER a colour-mapped bitmap's transparent index reads as alpha 0 and is left
    // out; only B_RGBA32 blends by its alpha.
    const PixelReader reader(bitmap.ColorSpace(), over);
    const bool blends = bitmap.ColorSpace() == B_RGBA32;
    if (!reader.IsValid())
        return;

    // Every destination unit takes one source pixel and fills its block of the buffer with it,
    // so a bitmap at a larger scale is its picture at scale 1 with each pixel magnified.
    const clipping_rect units = destination;
    const clipping_rect pixels = ToPixels(destination);
    const int64 sourceWidth = source.right - source.left + 1;
    const int64 sourceHeight = source.bottom - source.top + 1;
    const int64 targetWidth = int64(units.right) - units.left + 1;
    const int64 targetHeight = int64(units.bottom) - units.top + 1;
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    const int32 bytesPerRow = bitmap.BytesPerRow();

    // Each destination pixel takes the source pixel under its centre; source pixels outside the
    // bitmap are left out, as if transparent.
    // Only the columns inside the buffer are worked out, however wide the destination.
    const clipping_rect visible =
        intersection_of(pixels, clipping_rect{0, 0, fBuffer.width - 1, fBuffer.height - 1});
    if (!is_valid(visible))
        return;
    std::vector<int32> columns(size_t(visible.right - visible.left + 1));
    for (int32 x = visible.left; x <= visible.right; x++) {
        const int64 i = x / fScale - int64(units.left);
        columns[size_t(x - visible.left)] =
            int32(source.left + (2 * i + 1) * sourceWidth / (2 * targetWidth));
    }

    for (const clipping_rect& clip : fClip) {
        const clipping_rect cut = intersection_of(pixels, clip);
        if (!is_valid(cut))
            continue;
        for (int32 y = cut.top; y <= cut.bottom; y++) {
            const int64 i = y / fScale - int64(units.top);
            const int32 sourceY =
                int32(source.top + (2 * i + 1) * sourceHeight / (2 * targetHeight));
            if (sourceY < 0 || sourceY > whole.bottom)
                continue;
            const uint8* sourceRow = bits + size_t(sourceY) * size_t(bytesPerRow);
            uint32* target = fBuffer.pixels + size_t(y) * size_t(fBuffer.stride);
            for (int32 x = cut.left; x <= cut.right; x++) {
                const int32 sourceX = columns[size_t(x - visible.left)];
                if (sourceX < 0 || sourceX > whole.right)
                    continue;
                const uint32 pixel = reader.Read(sourceRow, sourceX);
                if (!over)
                    target[x] = pixel;
                else if (blends)
                    target[x] = Blend(target[x], pixel | 0xFF000000u, pixel >> 24);
                else if ((pixel >> 24) != 0)
                    target[x] = pixel;
            }
        }
        Touch(cut);
    }
}
