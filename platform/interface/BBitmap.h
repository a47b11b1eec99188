// An off-screen image: a rectangle of pixels in one colour space, held in a single block.
#pragma once

#include <memory>

#include "platform/interface/GraphicsDefs.h"
#include "platform/support/BRect.h"
#include "platform/support/SupportDefs.h"

class BView;

// A bitmap made with B_BITMAP_ACCEPTS_VIEWS takes child views that draw into its pixels; such a
// bitmap must be B_RGB32 or B_RGBA32. Its views draw only while the drawing thread holds the
// bitmap's lock, as a window's views do with the window's.
class BBitmap
{
public:
    // The bounds are kept with their left top at (0, 0): a bitmap's own coordinates start there.
    // A bytesPerRow of B_ANY_BYTES_PER_ROW gives the narrowest row padded to 4 bytes; a
    // larger value is honoured, a smaller one fails with B_BAD_VALUE.
    BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow = B_ANY_BYTES_PER_ROW);
    BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
            bool needsContiguous = false);
    // Deletes the bitmap's views.
    ~BBitmap();

    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    // B_OK, B_BAD_VALUE for empty bounds, an unknown space, too short rows or views asked of a
    // space they cannot draw in, B_NO_MEMORY.
    status_t InitCheck() const { return fStatus; }
    bool IsValid() const { return fStatus == B_OK; }

    BRect Bounds() const { return fBounds; }
    color_space ColorSpace() const { return fColorSpace; }
    uint32 Flags() const { return fFlags; }
    void* Bits() const { return fBits; }
    int32 BitsLength() const { return fStatus == B_OK ? fBytesPerRow * fRows : 0; }
    int32 BytesPerRow() const { return fBytesPerRow; }

    // Copies length bytes of data into the bits from byte offset on, clipped to the bitmap.
    // Data in the bitmap's own colour space is copied as it is; converting between spaces is
    // not supported and gives B_BAD_VALUE, as do a null data pointer, a negative length and
    // an offset outside the bits.
    status_t SetBits(const void* data, int32 length, int32 offset, color_space space);
    // Copies all the bits of a bitmap of the same size and space; B_BAD_VALUE otherwise.
    status_t ImportBits(const BBitmap* source);

    // The views: their frames are in the bitmap's coordinates. Adding fails (does nothing)
    // when the bitmap does not accept views or the view already belongs somewhere.
    void AddChild(BView* view);
    bool RemoveChild(BView* view);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;

    // The lock that drawing into the bitmap's views needs. A bitmap without views has none:
    // Lock then fails.
    bool Lock();
    void Unlock();
    bool IsLocked() const;

private:
    class ViewHost;

    void Init(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow);

    BRect fBounds;
    color_space fColorSpace;
    uint32 fFlags;
    int32 fBytesPerRow;
    int32 fRows;
    status_t fStatus;
    uint8* fBits;
    // Only bitmaps that accept views have one, so a small picture stays small.
    std::unique_ptr<ViewHost> fViews;
};
