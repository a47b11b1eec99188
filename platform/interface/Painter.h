// The rasteriser: fills, lines, bitmap blits and coverage masks on a 32-bit pixel buffer,
// clipped to a set of rectangles. Views draw through it into bitmaps and window framebuffers.
#pragma once

#include <vector>

#include "platform/interface/GraphicsDefs.h"
#include "platform/support/BRegion.h"
#include "platform/support/PixelBuffer.h"
#include "platform/support/SupportDefs.h"
#include "platform/support/rgb_color.h"

class BBitmap;

inline uint32 pixel_for(const rgb_color& color)
{
    return (uint32(color.alpha) << 24) | (uint32(color.red) << 16) | (uint32(color.green) << 8) |
           uint32(color.blue);
}

// All coordinates given to a painter are in drawing units: at scale s each unit is a block of
// s x s pixels of the buffer (a window's framebuffer on a screen of that interface scale), so
// fills, lines, patterns and bitmaps come out s times as large, pixel for pixel, and scale 1
// is the buffer's own pixels. Only BlendPixels and the touched rectangle are in the buffer's
// pixels. It never writes outside the buffer or outside its clip, and remembers the smallest
// rectangle that holds what it wrote, so whoever presents the buffer knows what changed.
class Painter
{
public:
    // The clip starts as the whole buffer. scale is at least 1.
    explicit Painter(const PixelBuffer& buffer, int32 scale = 1);

    int32 Scale() const { return fScale; }

    // Drawing is limited to these rectangles (disjoint), each also cut to the buffer.
    void SetClip(const std::vector<clipping_rect>& rects);

    void FillRect(const clipping_rect& rect, uint32 pixel);
    // A pattern of 8 x 8 bits (a set bit takes the high pixel, a clear one the low pixel),
    // anchored at the buffer's origin.
    void FillPattern(const clipping_rect& rect, const uint8 pattern[8], uint32 high, uint32 low);
    // Both end points are drawn; a line of one point paints that pixel.
    void StrokeLine(int32 x0, int32 y0, int32 x1, int32 y1, uint32 pixel);
    // Paints color over the buffer in proportion to each coverage byte (0 leaves the pixel, 255
    // replaces it). The mask's top left pixel goes to (x, y).
    void BlendMask(int32 x, int32 y, const uint8* coverage, int32 width, int32 height, int32 pitch,
                   const rgb_color& color);
    // The same in the buffer's own pixels, one coverage byte a pixel at any scale: text, whose
    // glyphs are rendered at the scaled size rather than magnified.
    void BlendPixels(int32 x, int32 y, const uint8* coverage, int32 width, int32 height,
                     int32 pitch, const rgb_color& color);
    // Draws the part source of a bitmap scaled into destination, nearest pixel. Under B_OP_OVER
    // the transparent pixels of the source (B_TRANSPARENT_MAGIC_CMAP8 in B_CMAP8, alpha in
    // B_RGBA32) leave the buffer as it is; under B_OP_COPY every pixel is copied.
    void DrawBitmap(const BBitmap& bitmap, const clipping_rect& source,
                    const clipping_rect& destination, drawing_mode mode);

    // The smallest rectangle of the buffer's pixels holding every pixel written since the last
    // call (invalid when none), and a fresh start.
    clipping_rect TakeTouched();

private:
    void Touch(const clipping_rect& rect);
    void Plot(int32 x, int32 y, uint32 pixel);
    // The buffer's pixels of a rectangle of drawing units.
    clipping_rect ToPixels(const clipping_rect& rect) const;

    PixelBuffer fBuffer;
    int32 fScale;
    // In the buffer's pixels.
    std::vector<clipping_rect> fClip;
    clipping_rect fTouched;
};
