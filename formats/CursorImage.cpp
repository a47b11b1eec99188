// Scaling a cursor block to an image and reducing an image to a block.
#include "formats/CursorImage.h"

#include <cstdio>

#include "model/CursorPlane.h"

namespace {

// Converts between RGBA images and cursor blocks, compares images, and picks the image of a frame
// that a block can be made from. FromBlock repeats each cell as a square of k x k pixels; ToBlock
// goes back by a vote in each square, with Classify sorting the pixels into three classes.
// Difference compares by the same classes, so images with different colours can still count as the
// same cursor. Chosen applies the size rule of ToBlock, so an image it returns has a size that
// ToBlock takes.
const int kTransparent = 0;
const int kBlack = 1;
const int kWhite = 2;

// Indexed by the class values above, as are the counts in ToBlock, so the order of the names must
// follow the values.
const char* const kClassNames[] = {"transparent", "black", "white"};

std::string SizeText(uint32 width, uint32 height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

CursorImage::CursorImage(uint32 width, uint32 height)
    : fWidth(width), fHeight(height), fHotX(0), fHotY(0),
      fPixels(size_t(width) * size_t(height) * 4, 0)
{
}

int CursorImage::Classify(const uint8* rgba)
{
    // Alpha decides first, so the colour of a pixel less than half opaque has no effect.
    if (rgba[3] < 128)
        return kTransparent;
    // As CursorBlock::FromRGBA judges: the luma weights of ITU-R BT.601 in thousandths, half
    // of full white being 127,500.
    const uint32 luma = 299u * rgba[0] + 587u * rgba[1] + 114u * rgba[2];
    // Pure red gives 76,245 and is black; pure green gives 149,685 and is white.
    return luma < 127500u ? kBlack : kWhite;
}

CursorImage CursorImage::FromBlock(const CursorBlock& block, uint32 size)
{
    // A size that is no multiple of 16 is taken down to one (16 at the least).
    const uint32 k = size < uint32(CursorPlane::kSize) ? 1 : size / CursorPlane::kSize;
    // Size 40 gives k = 2 and an image of 32 x 32; size 8 gives k = 1 and 16 x 16.
    size = k * CursorPlane::kSize;
    CursorImage image(size, size);
    const CursorBlock::Pixels cells = block.ToRGBA();
    for (uint32 y = 0; y < size; y++) {
        const uint8* row = &cells[size_t(y / k) * CursorPlane::kSize * 4];
        uint8* out = image.PixelAt(0, y);
        for (uint32 x = 0; x < size; x++, out += 4) {
            const uint8* cell = row + size_t(x / k) * 4;
            out[0] = cell[0];
            out[1] = cell[1];
            out[2] = cell[2];
            out[3] = cell[3];
        }
    }
    // The block keeps its hot-spot bytes as given; the image takes the cell the model uses.
    int32 hotX = int32(block.HotSpot().x);
    int32 hotY = int32(block.HotSpot().y);
    hotX = hotX < 0 ? 0 : (hotX >= CursorPlane::kSize ? CursorPlane::kSize - 1 : hotX);
    hotY = hotY < 0 ? 0 : (hotY >= CursorPlane::kSize ? CursorPlane::kSize - 1 : hotY);
    // The hot spot becomes the top left pixel of its cell's square: cell 5 at k = 2 is pixel 10,
    // and ToBlock's division brings back 5.
    image.SetHotSpot(hotX * int32(k), hotY * int32(k));
    return image;
}

status_t CursorImage::ToBlock(CursorBlock& block, std::string& error) const
{
    if (fWidth != fHeight || fWidth == 0 || fWidth % CursorPlane::kSize != 0) {
        error = SizeText(fWidth, fHeight) +
                " is not a cursor size: a cursor is 16 x 16 or a multiple of it";
        return B_BAD_DATA;
    }
    const uint32 k = fWidth / CursorPlane::kSize;
    const uint32 area = k * k;
    CursorBlock::Pixels cells;
    for (uint32 row = 0; row < uint32(CursorPlane::kSize); row++) {
        for (uint32 column = 0; column < uint32(CursorPlane::kSize); column++) {
            uint32 counts[3] = {0, 0, 0};
            for (uint32 y = row * k; y < (row + 1) * k; y++) {
                for (uint32 x = column * k; x < (column + 1) * k; x++)
                    counts[Classify(PixelAt(x, y))]++;
            }
            const uint32 shown = counts[kBlack] + counts[kWhite];
            uint8* cell = &cells[(size_t(row) * CursorPlane::kSize + column) * 4];
            // A cell shows when at least half of its pixels do: at k = 2, two of four are enough
            // and one is not.
            if (2 * shown < area) {
                cell[0] = cell[1] = cell[2] = cell[3] = 0;
            } else {
                // Only the shown pixels vote, and a tie goes to black: two black and two white
                // give 4 >= 4. There is at least one shown pixel here, since the area is never 0.
                const uint8 value = 2 * counts[kBlack] >= shown ? 0 : 255;
                cell[0] = cell[1] = cell[2] = value;
                cell[3] = 255;
            }
        }
    }
    // A negative hot spot is taken to 0 and one past the edge to the last cell, so a stray
    // position does not make the conversion fail.
    int32 hotX = fHotX < 0 ? 0 : fHotX / int32(k);
    int32 hotY = fHotY < 0 ? 0 : fHotY / int32(k);
    if (hotX >= CursorPlane::kSize)
        hotX = CursorPlane::kSize - 1;
    if (hotY >= CursorPlane::kSize)
        hotY = CursorPlane::kSize - 1;
    block = CursorBlock::FromRGBA(cells, BPoint(float(hotX), float(hotY)));
    return B_OK;
}

bool CursorImage::SameCursor(const CursorImage& other) const
{
    return Difference(other).empty();
}

std::string CursorImage::Difference(const CursorImage& other) const
{
    // The sizes must agree before the pixel loop, which uses this image's bounds for both. In the
    // messages the other image is what was found and this one what was expected.
    if (fWidth != other.fWidth || fHeight != other.fHeight)
        return "the size is " + SizeText(other.fWidth, other.fHeight) + ", not " +
               SizeText(fWidth, fHeight);
    const std::string size = "size " + std::to_string(fWidth) + ": ";
    if (fHotX != other.fHotX || fHotY != other.fHotY)
        return size + "the hot spot is " + std::to_string(other.fHotX) + ", " +
               std::to_string(other.fHotY) + ", not " + std::to_string(fHotX) + ", " +
               std::to_string(fHotY);
    for (uint32 y = 0; y < fHeight; y++) {
        for (uint32 x = 0; x < fWidth; x++) {
            const int mine = Classify(PixelAt(x, y));
            const int theirs = Classify(other.PixelAt(x, y));
            if (mine != theirs)
                return size + "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is " +
                       kClassNames[theirs] + ", not " + kClassNames[mine];
        }
    }
    return "";
}

const CursorImage* CursorFrame::Chosen(std::string& error) const
{
    const CursorImage* best = nullptr;
    for (const CursorImage& image : images) {
        if (image.Width() != image.Height() || image.Width() == 0 ||
            image.Width() % CursorPlane::kSize != 0)
            continue;
        // The smallest usable size wins, and the first among equals: 48, 16 and 32 give 16. The
        // pointer leads into images, so it holds only while that vector is unchanged.
        if (best == nullptr || image.Width() < best->Width())
            best = &image;
    }
    if (best != nullptr)
        return best;
    std::string sizes;
    for (size_t i = 0; i < images.size(); i++) {
        // Joins the sizes as a sentence would: "20 x 20, 24 x 24 and 10 x 12".
        if (i > 0)
            sizes += i + 1 == images.size() ? " and " : ", ";
        sizes += SizeText(images[i].Width(), images[i].Height());
    }
    if (images.empty())
        error = "it holds no image";
    else if (images.size() == 1)
        error = sizes + " is not a cursor size: a cursor is 16 x 16 or a multiple of it";
    else
        error = "none of its sizes (" + sizes +
                ") is a cursor size: a cursor is 16 x 16 or a multiple of it";
    return nullptr;
}
