// Off-screen bitmaps: row layout per colour space, one allocation for the bits.
#include "platform/interface/BBitmap.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

int32 BytesPerPixel(color_space space)
{
    switch (space) {
    case B_RGB32:
    case B_RGBA32:
        return 4;
    case B_CMAP8:
    case B_GRAY8:
        return 1;
    case B_NO_COLOR_SPACE:
        break;
    }
    return 0;
}

// Bounds wider or taller than this are taken as a mistake rather than as a request for memory.
const double kMaxEdge = 1 << 16;

// A count of whole pixels along an edge whose ends are both inclusive; 0 when there is none or
// the edge is beyond reason.
int32 PixelCount(float from, float to)
{
    const double count = std::floor(double(to)) - std::ceil(double(from)) + 1;
    return (count >= 1 && count <= kMaxEdge) ? int32(count) : 0;
}

} // namespace

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
    Init(bounds, flags, space, bytesPerRow);
}

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous)
{
    const uint32 flags = (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0) |
                         (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
    Init(bounds, flags, space, B_ANY_BYTES_PER_ROW);
}

BBitmap::~BBitmap()
{
    delete[] fBits;
}

void BBitmap::Init(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
    fBounds = BRect();
    fColorSpace = space;
    fFlags = flags;
    fBytesPerRow = 0;
    fRows = 0;
    fStatus = B_BAD_VALUE;
    fBits = nullptr;

    const int32 pixelSize = BytesPerPixel(space);
    if (pixelSize == 0 || !bounds.IsValid())
        return;
    const int32 columns = PixelCount(bounds.left, bounds.right);
    const int32 rows = PixelCount(bounds.top, bounds.bottom);
    if (columns <= 0 || rows <= 0)
        return;
    const int32 narrowest = (columns * pixelSize + 3) & ~int32(3);
    if (bytesPerRow == B_ANY_BYTES_PER_ROW)
        bytesPerRow = narrowest;
    else if (bytesPerRow < narrowest)
        return;

    // Value-initialised so a new bitmap is black (index 0 for B_CMAP8) rather than garbage.
    const size_t length = size_t(bytesPerRow) * size_t(rows);
    fBits = new (std::nothrow) uint8[length]();
    if (fBits == nullptr) {
        fStatus = B_NO_MEMORY;
        return;
    }
    // Which palette index is white belongs to the system palette, so a colour-mapped bitmap
    // keeps index 0 under B_BITMAP_CLEAR_TO_WHITE; the direct spaces turn white here.
    if ((flags & B_BITMAP_CLEAR_TO_WHITE) != 0 && space != B_CMAP8)
        memset(fBits, 0xFF, length);

    fBounds = BRect(0, 0, float(columns - 1), float(rows - 1));
    fBytesPerRow = bytesPerRow;
    fRows = rows;
    fStatus = B_OK;
}

status_t BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
    if (fStatus != B_OK)
        return B_NO_INIT;
    if (data == nullptr || length < 0 || offset < 0 || offset > BitsLength() ||
        space != fColorSpace) {
        return B_BAD_VALUE;
    }
    const int32 room = BitsLength() - offset;
    memcpy(fBits + offset, data, size_t(length < room ? length : room));
    return B_OK;
}

status_t BBitmap::ImportBits(const BBitmap* source)
{
    if (fStatus != B_OK)
        return B_NO_INIT;
    if (source == nullptr || !source->IsValid() || source->fColorSpace != fColorSpace ||
        source->fBounds != fBounds) {
        return B_BAD_VALUE;
    }
    if (source == this)
        return B_OK;
    // Rows may differ in padding, so only the pixels of each row are copied.
    const size_t rowBytes =
        size_t(PixelCount(fBounds.left, fBounds.right)) * size_t(BytesPerPixel(fColorSpace));
    for (int32 row = 0; row < fRows; row++) {
        memcpy(fBits + size_t(row) * size_t(fBytesPerRow),
               source->fBits + size_t(row) * size_t(source->fBytesPerRow), rowBytes);
    }
    return B_OK;
}
