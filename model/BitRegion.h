// One plane of a cursor: a grid of coloured cells with the hot spot, the flags that say how it
// is drawn, and the conversions to and from the 68-byte cursor data block, its message form and
// its preview form. The methods that take a view draw (BitRegionDrawing.cpp, library
// tallis_model_drawing) and those that take a message fill or read one (BitRegionMessage.cpp,
// tallis_model_message); the rest needs only the platform's support kit (tallis_model).
#pragma once

#include "model/BitRect.h"
#include "model/CellStore.h"
#include "model/GColor.h"
#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"

class BMessage;
class BView;

class BitRegion
{
public:
    BitRegion(const signed char& cellSize);
    BitRegion(const BitRegion& other);
    ~BitRegion();

    // Releases the cells; the width and height fields stay as they were.
    void Clear(long, long);
    void SetRegion(const long& width, const long& height, signed char offset);
    BitRegion& operator=(const BitRegion& other);
    void CopyImage(const BitRegion& other);
    void ClearColor();

    GColor GetColor(const long& row, const long& column) const;
    void SetColor(const long& row, const long& column, const GColor& color, BView* view);
    bool WhichCell(BPoint& point, long& row, long& column) const;
    BRect RectAt(const BPoint& cell) const;
    // The cell at (row, column) with the rectangle it covers in the drawing view.
    BitRect CellAt(const long& row, const long& column) const;

    BPoint HotSpot() const { return fHotSpot; }
    // Moves the hot spot; with a view, erases the old marker, draws the new one and has the
    // view repaint the old cell through its own Draw.
    void HotSpot(const BPoint& cell, BView* view);

    bool IsCursor() const { return fIsCursor; }
    void IsCursor(const bool& isCursor) { fIsCursor = isCursor; }
    bool ShowGrid() const { return fShowGrid; }
    void ShowGrid(const bool& showGrid) { fShowGrid = showGrid; }

    // Draws the cells that meet the update rectangle, then the hot-spot marker; an empty plane
    // draws nothing.
    void Draw(BView* view, BRect update) const;
    // Strokes (on) or erases (off) the marker on the grid lines around the hot-spot cell, in
    // red or white; only an image plane with cells has one.
    void DrawHotSpot(BView* view, const bool& on) const;

    signed char CellSize() const { return fCellSize; }
    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }

    // The cursor data block: header at offsets 0 to 3, then the bits of the plane from an
    // offset on (4 for the image plane, 36 for the mask plane).
    short FillCursorHeader(unsigned char* block) const;
    void FillHeaderFromCursor(const unsigned char* block);
    short FillCursor(const short& offset, unsigned char* block) const;
    void FillFromCursor(const short& offset, const unsigned char* block);

    // The message form ("size", "depth", "hot_y", "hot_x" and one int8 per cell under a name).
    void FillCursorHeader(BMessage& message) const;
    void FillHeaderFromCursor(const BMessage& message);
    void FillCursor(const char* name, BMessage& message) const;
    void FillFromCursor(const char* name, const BMessage& message);

    // The preview form: one folded colour byte per cell, row by row.
    void FillBitmap(unsigned char* bits) const;
    // The preview form of the 32 bytes of a cursor block's image bits.
    static void FillBitmap(const unsigned char* cursorBits, unsigned char* bits);

private:
    bool HasCells() const { return fCells.Width() > 0 && fCells.Height() > 0; }
    void StoreHotSpot(long column, long row);

    bool fIsCursor;
    BPoint fHotSpot;
    signed char fCellSize;
    int32 fWidth;
    int32 fHeight;
    bool fShowGrid;
    // Cell rectangles are computed, not stored: the pitch and offset of the last shape given.
    int32 fPitch;
    int32 fOffset;
    CellStore fCells;
};
