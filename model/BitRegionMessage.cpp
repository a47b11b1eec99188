// Cursor planes in the message form that copy and paste carry.
#include "model/BitRegion.h"

#include "colors/ColorConstants.h"
#include "model/CursorBlock.h"
#include "platform/app/BMessage.h"

// Copies a cursor plane's hot spot and cells into a message and back. Reading relies on the shape
// the plane already has, since size and depth are written but not read here.
void BitRegion::FillCursorHeader(BMessage& message) const
{
    message.AddInt8("size", int8(CursorBlock::kCursorSize));
    message.AddInt8("depth", 1);
    message.AddInt32("hot_y", int32(fHotSpot.y));
    message.AddInt32("hot_x", int32(fHotSpot.x));
}

void BitRegion::FillHeaderFromCursor(const BMessage& message)
{
    int32 row = int32(fHotSpot.y);
    int32 column = int32(fHotSpot.x);
    message.FindInt32("hot_y", &row);
    message.FindInt32("hot_x", &column);
    StoreHotSpot(column, row);
}

void BitRegion::FillCursor(const char* name, BMessage& message) const
{
    const rgb_color black = black_color;
    for (int32 row = 0; row < fCells.Height(); row++) {
        // Only exact black gives 1; any other colour becomes 0, so a grey cell comes back white.
        for (int32 column = 0; column < fCells.Width(); column++)
            message.AddInt8(name, fCells.Get(row, column) == black ? 1 : 0);
    }
}

void BitRegion::FillFromCursor(const char* name, const BMessage& message)
{
    // A missing entry reads as a clear bit, so a short message leaves white cells.
    int32 entry = 0;
    for (int32 row = 0; row < fCells.Height(); row++) {
        for (int32 column = 0; column < fCells.Width(); column++) {
            int8 value = 0;
            // Entries are counted row by row as FillCursor adds them: in a plane 16 wide, row 2,
            // column 3 is entry 35.
            message.FindInt8(name, entry++, &value);
            fCells.Set(row, column, value != 0 ? black_color : white_color);
        }
    }
}
