// One cursor image as the image formats hold it: a square of RGBA pixels at one size with its
// hot spot, the scaling of a 16 x 16 cursor block to it, and its reduction back to a block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/CursorBlock.h"
#include "platform/support/SupportDefs.h"

// Pixels are four bytes (red, green, blue, alpha, unpremultiplied), row by row from the top.
// The size of a written image is a multiple of 16: each cell of the block is a k x k block of
// pixels and the hot spot is the top-left pixel of its cell's block.
class CursorImage
{
public:
    // The largest width or height a reader takes: what is larger is refused before any pixel
    // is allocated.
    static constexpr uint32 kMaxSize = 1024;
    // The most that the images of one file may hold together, in bytes of RGBA: far above any
    // cursor file, and what a hostile file's table of many images pointing at one large one
    // is held to.
    static constexpr uint64_t kMaxPixelBytes = uint64_t(128) << 20;

    CursorImage() : fWidth(0), fHeight(0), fHotX(0), fHotY(0) {}
    // A transparent image of that size with its hot spot at the top left.
    CursorImage(uint32 width, uint32 height);

    // The block scaled to size x size (a multiple of 16; any other size is taken down to one,
    // 16 at the least), nearest neighbour.
    static CursorImage FromBlock(const CursorBlock& block, uint32 size);

    // The block of a 16 x 16 image, or of a larger square one whose side is a multiple of 16,
    // each k x k block of pixels taken by its majority: shown when at least half its pixels
    // show, then black when at least half of those shown are black. The hot spot is divided
    // by k and kept inside the grid. Any other size is refused with B_BAD_DATA and error
    // naming it ("24 x 24 is not a cursor size: a cursor is 16 x 16 or a multiple of it").
    status_t ToBlock(CursorBlock& block, std::string& error) const;

    uint32 Width() const { return fWidth; }
    uint32 Height() const { return fHeight; }
    int32 HotX() const { return fHotX; }
    int32 HotY() const { return fHotY; }
    void SetHotSpot(int32 x, int32 y)
    {
        fHotX = x;
        fHotY = y;
    }
    uint8* Pixels() { return fPixels.data(); }
    const uint8* Pixels() const { return fPixels.data(); }
    uint8* PixelAt(uint32 x, uint32 y) { return &fPixels[(size_t(y) * fWidth + x) * 4]; }
    const uint8* PixelAt(uint32 x, uint32 y) const
    {
        return &fPixels[(size_t(y) * fWidth + x) * 4];
    }

    // Whether the two images show the same cursor: the same size and hot spot, and each pixel
    // the same once classified as the colour rule does (transparent, black or white).
    bool SameCursor(const CursorImage& other) const;
    // The first pixel where they differ, as "size 32: pixel 5, 7 is black, not transparent",
    // or the hot spot or size; "" when SameCursor.
    std::string Difference(const CursorImage& other) const;

    // A pixel classified: 0 transparent, 1 black, 2 white.
    static int Classify(const uint8* rgba);

private:
    uint32 fWidth;
    uint32 fHeight;
    int32 fHotX;
    int32 fHotY;
    std::vector<uint8> fPixels;
};

// One frame of a file: the same cursor at each size the file holds, and how long it shows in
// an animation (milliseconds; 0 where the file gives no delay).
struct CursorFrame
{
    std::vector<CursorImage> images;
    uint32 delay = 0;

    // The image that becomes the cursor: the 16 x 16 one, else the smallest square one whose
    // side is a multiple of 16; null, with error naming the sizes, when there is none.
    const CursorImage* Chosen(std::string& error) const;
};
