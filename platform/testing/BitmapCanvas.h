// A locked bitmap with one view over it, for tests that draw and then read pixels back.
#pragma once

#include <string>

#include "platform/interface/BBitmap.h"
#include "platform/interface/BView.h"
#include "platform/support/rgb_color.h"

class BitmapCanvas
{
public:
    // A B_RGB32 bitmap of the given size, filled with background, with a view of the same
    // size (or the given one) added to it; the bitmap stays locked while the canvas lives.
    BitmapCanvas(int32 width, int32 height,
                 const rgb_color& background = make_color(255, 255, 255));
    BitmapCanvas(int32 width, int32 height, BView* view,
                 const rgb_color& background = make_color(255, 255, 255));
    ~BitmapCanvas();

    BitmapCanvas(const BitmapCanvas&) = delete;
    BitmapCanvas& operator=(const BitmapCanvas&) = delete;

    BBitmap& Bitmap() { return fBitmap; }
    BView* View() const { return fView; }
    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }

    void Clear(const rgb_color& color);
    // The colour at (x, y), opaque; a point outside the bitmap gives (0, 0, 0, 0).
    rgb_color Pixel(int32 x, int32 y) const;
    // Whether every pixel of the rectangle (inclusive) has the colour.
    bool AllAre(const rgb_color& color, int32 left, int32 top, int32 right, int32 bottom) const;
    // How many pixels of the whole bitmap have the colour.
    int32 Count(const rgb_color& color) const;
    // The smallest rectangle holding every pixel that is not the colour; invalid when none.
    BRect BoundsOfOther(const rgb_color& color) const;
    // One character per pixel of a rectangle, rows separated by new lines: '#' for the colour
    // given as ink, '.' for any other.
    std::string Picture(const rgb_color& ink, int32 left, int32 top, int32 right,
                        int32 bottom) const;

private:
    void Init(BView* view, const rgb_color& background);

    int32 fWidth;
    int32 fHeight;
    BBitmap fBitmap;
    BView* fView;
};

// Colours compare by their red, green and blue alone in the canvas' answers.
inline bool same_rgb(const rgb_color& a, const rgb_color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
