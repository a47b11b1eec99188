// Off-screen bitmaps: row layout per colour space, one allocation for the bits.
#include "platform/interface/BBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <vector>

#include "platform/interface/BScreen.h"
#include "platform/interface/BView.h"
#include "platform/interface/DrawingTarget.h"
#include "platform/support/BLocker.h"

namespace {

// Bounds wider or taller than this are taken as a mistake rather than as a request for memory.
const double kMaxEdge = 1 << 16;

// A count of whole pixels along an edge whose ends are both inclusive; 0 when there is none or
// the edge is beyond reason.
int32 PixelCount(float from, float to)
{
    // Only whole coordinates inside the edge count, so 0 to 9 gives 10, and 0.5 to 9.5 gives 9 (1
    // to 9). The range is tested while the count is still a double, so a huge edge never reaches
    // the int32 cast, and a NaN fails the test and gives 0.
    const double count = std::floor(double(to)) - std::ceil(double(from)) + 1;
    return (count >= 1 && count <= kMaxEdge) ? int32(count) : 0;
}

} // namespace

// What the views of a bitmap draw into: the bitmap's own pixels, under the bitmap's lock.
class BBitmap::ViewHost : public DrawingTarget
{
public:
    explicit ViewHost(BBitmap* bitmap) : fBitmap(bitmap) {}

    bool BeginDrawing(PixelBuffer& buffer) override
    {
        // Init makes a host only for the two 32-bit spaces, so one uint32 here is one pixel.
        buffer.pixels = reinterpret_cast<uint32*>(fBitmap->fBits);
        buffer.width = PixelCount(fBitmap->fBounds.left, fBitmap->fBounds.right);
        buffer.height = fBitmap->fRows;
        buffer.stride = fBitmap->fBytesPerRow / 4;
        return true;
    }
    // The views write straight into the bitmap's bits, so there is nothing to copy out afterwards.
    void EndDrawing(const clipping_rect&) override {}
    bool IsLockedByCaller() const override { return fLock.IsLocked(); }

    BBitmap* fBitmap;
    // Kept in the order they were added; the bitmap owns these views until RemoveChild hands them
    // back.
    std::vector<BView*> fChildren;
    BLocker fLock;
};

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
    // Each view is detached before it is deleted, and RemoveChild also shortens the list, which
    // ends the loop. The bits go last because the views draw into them.
    while (fViews != nullptr && !fViews->fChildren.empty()) {
        BView* view = fViews->fChildren.back();
        RemoveChild(view);
        delete view;
    }
    delete[] fBits;
}

void BBitmap::Init(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
    // Start out as a failed, empty bitmap, so that each early return below leaves BitsLength at 0
    // and a null fBits that the destructor can delete.
    fBounds = BRect();
    fColorSpace = space;
    fFlags = flags;
    fBytesPerRow = 0;
    fRows = 0;
    fStatus = B_BAD_VALUE;
    fBits = nullptr;

    const int32 pixelSize = color_space_bytes_per_pixel(space);
    if (pixelSize == 0 || !bounds.IsValid())
        return;
    // Views draw 32-bit pixels only.
    if ((flags & B_BITMAP_ACCEPTS_VIEWS) != 0 && space != B_RGB32 && space != B_RGBA32)
        return;
    const int32 columns = PixelCount(bounds.left, bounds.right);
    const int32 rows = PixelCount(bounds.top, bounds.bottom);
    if (columns <= 0 || rows <= 0)
        return;
    // Rounds the row up to a multiple of 4 bytes: 5 one-byte pixels give (5 + 3) & ~3 = 8, while 8
    // of them stay at 8.
    const int32 narrowest = (columns * pixelSize + 3) & ~int32(3);
    if (bytesPerRow == B_ANY_BYTES_PER_ROW)
        bytesPerRow = narrowest;
    else if (bytesPerRow < narrowest)
        return;

    // Value-initialised so a new bitmap is black (index 0 for B_CMAP8) rather than garbage.
    const size_t length = size_t(bytesPerRow) * size_t(rows);
    // The nothrow form returns null when memory runs out, which lets InitCheck report it instead
    // of an exception leaving the constructor.
    fBits = new (std::nothrow) uint8[length]();
    if (fBits == nullptr) {
        fStatus = B_NO_MEMORY;
        return;
    }
    if ((flags & B_BITMAP_CLEAR_TO_WHITE) != 0) {
        // The palette's own white, not the transparent index, which vanishes under B_OP_OVER.
        const int white = space == B_CMAP8 ? BScreen().IndexForColor(255, 255, 255) : 0xFF;
        // memset repeats one byte, which suits both cases: a palette index fills a B_CMAP8 pixel,
        // and 0xFF sets all the bits of the other spaces, alpha included.
        memset(fBits, white, length);
    }

    // Both edges are inclusive, hence the - 1: bounds of (10, 20, 19, 29) are 10 by 10 pixels and
    // become (0, 0, 9, 9).
    fBounds = BRect(0, 0, float(columns - 1), float(rows - 1));
    fBytesPerRow = bytesPerRow;
    fRows = rows;
    if ((flags & B_BITMAP_ACCEPTS_VIEWS) != 0) {
        fViews.reset(new (std::nothrow) ViewHost(this));
        // The bits stay allocated here and the destructor frees them; the status alone makes the
        // bitmap unusable.
        if (fViews == nullptr) {
            fStatus = B_NO_MEMORY;
            return;
        }
    }
    fStatus = B_OK;
}

status_t BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
    if (fStatus != B_OK)
        return B_NO_INIT;
    // An offset equal to BitsLength() is accepted and copies nothing.
    if (data == nullptr || length < 0 || offset < 0 || offset > BitsLength() ||
        space != fColorSpace) {
        return B_BAD_VALUE;
    }
    // With 64 bytes of bits, 100 bytes at offset 40 are cut to 24. The offset counts raw bytes,
    // row padding included, and data must not overlap the bits written, since memcpy does the
    // copy.
    const int32 room = BitsLength() - offset;
    memcpy(fBits + offset, data, size_t(length < room ? length : room));
    return B_OK;
}

status_t BBitmap::ImportBits(const BBitmap* source)
{
    if (fStatus != B_OK)
        return B_NO_INIT;
    // Valid bitmaps all start at (0, 0), so equal bounds mean equal columns and rows, wherever the
    // rectangles they were made from lay.
    if (source == nullptr || !source->IsValid() || source->fColorSpace != fColorSpace ||
        source->fBounds != fBounds) {
        return B_BAD_VALUE;
    }
    // The copy would change nothing, and memcpy may not be given overlapping blocks.
    if (source == this)
        return B_OK;
    // Rows may differ in padding, so only the pixels of each row are copied.
    const size_t rowBytes = size_t(PixelCount(fBounds.left, fBounds.right)) *
                            size_t(color_space_bytes_per_pixel(fColorSpace));
    for (int32 row = 0; row < fRows; row++) {
        memcpy(fBits + size_t(row) * size_t(fBytesPerRow),
               source->fBits + size_t(row) * size_t(source->fBytesPerRow), rowBytes);
    }
    return B_OK;
}

void BBitmap::AddChild(BView* view)
{
    // A refused view stays with the caller, and nothing is returned to say so; an accepted one is
    // deleted with the bitmap unless it is removed first.
    if (view == nullptr || fStatus != B_OK || fViews == nullptr || view->fParent != nullptr ||
        view->fTarget != nullptr) {
        return;
    }
    fViews->fChildren.push_back(view);
    view->SetDrawingTarget(fViews.get(), this, nullptr);
    fViews->Changed();
}

bool BBitmap::RemoveChild(BView* view)
{
    if (fViews == nullptr || view == nullptr)
        return false;
    std::vector<BView*>& children = fViews->fChildren;
    // Only views added directly to the bitmap are found; one nested inside a child gives false.
    // After a removal the caller owns the view again.
    auto place = std::find(children.begin(), children.end(), view);
    if (place == children.end())
        return false;
    children.erase(place);
    view->SetDrawingTarget(nullptr, nullptr, nullptr);
    fViews->Changed();
    return true;
}

int32 BBitmap::CountChildren() const
{
    return fViews != nullptr ? int32(fViews->fChildren.size()) : 0;
}

BView* BBitmap::ChildAt(int32 index) const
{
    // The negative test has to come before the cast, which would turn -1 into a huge size_t.
    if (fViews == nullptr || index < 0 || size_t(index) >= fViews->fChildren.size())
        return nullptr;
    return fViews->fChildren[size_t(index)];
}

BView* BBitmap::FindView(const char* name) const
{
    if (fViews == nullptr)
        return nullptr;
    // Children are asked in the order they were added, and the first match wins.
    for (BView* view : fViews->fChildren) {
        if (BView* found = view->FindView(name))
            return found;
    }
    return nullptr;
}

bool BBitmap::Lock()
{
    return fViews != nullptr && fViews->fLock.Lock();
}

void BBitmap::Unlock()
{
    if (fViews != nullptr)
        fViews->fLock.Unlock();
}

bool BBitmap::IsLocked() const
{
    return fViews != nullptr && fViews->fLock.IsLocked();
}
