// The test canvas: pixel reads on a locked 32-bit bitmap.
#include "platform/testing/BitmapCanvas.h"

#include <algorithm>

#include "platform/interface/Painter.h"

// Lets a test draw through a view into a 32-bit bitmap and then examine the pixels. Both
// constructors hand over to Init, which locks the bitmap, attaches the view and paints the
// background; the lock is held until the destructor. The checks and the text picture read through
// Pixel, which works straight on the bitmap's memory.
BitmapCanvas::BitmapCanvas(int32 width, int32 height, const rgb_color& background)
    : fWidth(width), fHeight(height),
      fBitmap(BRect(0, 0, float(width - 1), float(height - 1)), B_RGB32, true), fView(nullptr)
{
    Init(new BView(fBitmap.Bounds(), "canvas", B_FOLLOW_ALL, B_WILL_DRAW), background);
}

BitmapCanvas::BitmapCanvas(int32 width, int32 height, BView* view, const rgb_color& background)
    : fWidth(width), fHeight(height),
      fBitmap(BRect(0, 0, float(width - 1), float(height - 1)), B_RGB32, true), fView(nullptr)
{
    Init(view, background);
}

void BitmapCanvas::Init(BView* view, const rgb_color& background)
{
    fView = view;
    fBitmap.Lock();
    fBitmap.AddChild(fView);
    Clear(background);
}

BitmapCanvas::~BitmapCanvas()
{
    fBitmap.Unlock();
}

void BitmapCanvas::Clear(const rgb_color& color)
{
    uint32* pixels = static_cast<uint32*>(fBitmap.Bits());
    const int32 stride = fBitmap.BytesPerRow() / 4;
    // Fills only the visible width of each row but steps by the stride. The OR makes the pixels
    // opaque whatever alpha the colour has.
    for (int32 y = 0; y < fHeight; y++)
        std::fill_n(pixels + size_t(y) * size_t(stride), fWidth, pixel_for(color) | 0xFF000000u);
}

rgb_color BitmapCanvas::Pixel(int32 x, int32 y) const
{
    // Outside the canvas the answer has alpha 0, while a pixel inside is reported with 255.
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return make_color(0, 0, 0, 0);
    const uint32* pixels = static_cast<const uint32*>(fBitmap.Bits());
    const uint32 pixel = pixels[size_t(y) * size_t(fBitmap.BytesPerRow() / 4) + size_t(x)];
    // A stored 0xFF102030 gives red 0x10, green 0x20 and blue 0x30; each cast keeps only the
    // lowest byte.
    return make_color(uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel), 255);
}

// All four edges are inclusive. An area with right < left or bottom < top has no pixels and gives
// true.
bool BitmapCanvas::AllAre(const rgb_color& color, int32 left, int32 top, int32 right,
                          int32 bottom) const
{
    for (int32 y = top; y <= bottom; y++) {
        for (int32 x = left; x <= right; x++) {
            if (!same_rgb(Pixel(x, y), color))
                return false;
        }
    }
    return true;
}

int32 BitmapCanvas::Count(const rgb_color& color) const
{
    int32 count = 0;
    for (int32 y = 0; y < fHeight; y++) {
        for (int32 x = 0; x < fWidth; x++)
            count += same_rgb(Pixel(x, y), color) ? 1 : 0;
    }
    return count;
}

// Stays the invalid default rectangle when the whole canvas has the colour. Other pixels at (3, 2)
// and (5, 4) give (3, 2, 5, 4).
BRect BitmapCanvas::BoundsOfOther(const rgb_color& color) const
{
    BRect bounds;
    bool found = false;
    for (int32 y = 0; y < fHeight; y++) {
        for (int32 x = 0; x < fWidth; x++) {
            if (same_rgb(Pixel(x, y), color))
                continue;
            // The first hit replaces the default rectangle, so its corner at (0, 0) cannot get
            // into the result.
            if (!found) {
                bounds.Set(float(x), float(y), float(x), float(y));
                found = true;
            }
            bounds = bounds | BRect(float(x), float(y), float(x), float(y));
        }
    }
    return bounds;
}

// Each row ends with a newline, the last one too, so an area of 3 by 2 pixels gives 8 characters.
std::string BitmapCanvas::Picture(const rgb_color& ink, int32 left, int32 top, int32 right,
                                  int32 bottom) const
{
    std::string picture;
    for (int32 y = top; y <= bottom; y++) {
        for (int32 x = left; x <= right; x++)
            picture += same_rgb(Pixel(x, y), ink) ? '#' : '.';
        picture += '\n';
    }
    return picture;
}
