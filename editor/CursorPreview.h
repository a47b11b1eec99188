// The edit window's picture of the cursor at the size the pointer has, and at twice that, on
// the four backgrounds a cursor meets: white, black, mid grey and a checkerboard.
#pragma once

#include "model/CursorBlock.h"
#include "platform/interface/BView.h"

// Four tiles side by side, one for each background, in two rows: the cursor at twice its size
// above, with a red tick over the hot spot's column and another beside its row, and at its
// own size below. Where the mask is set a cell shows black or white as the image says; where
// it is clear the background shows through.
class CursorPreview : public BView
{
public:
    static constexpr int32 kBackgrounds = 4;
    static constexpr float kTileWidth = 51;
    static constexpr float kTileGap = 4;
    static constexpr float kLargeTileHeight = 44;
    static constexpr float kSmallTileHeight = 26;
    static constexpr float kWidth = kBackgrounds * kTileWidth + (kBackgrounds - 1) * kTileGap;
    static constexpr float kHeight = kLargeTileHeight + kTileGap + kSmallTileHeight;

    // Named "preview", its left top at the point in the parent.
    explicit CursorPreview(BPoint leftTop);
    ~CursorPreview() override;

    void Draw(BRect update) override;

    // Shows another cursor; the same one again draws nothing.
    void SetCursor(const CursorBlock& block);
    const CursorBlock& Cursor() const { return fCursor; }

    // Where the pictures lie in the view: the top left pixel of the cursor on a background
    // (0 white, 1 black, 2 mid grey, 3 the checkerboard) at a scale of 1 or 2.
    static BPoint PictureOrigin(int32 background, int32 scale);

private:
    void DrawTile(BRect tile, int32 background);
    void DrawCursor(BPoint origin, int32 scale);

    CursorBlock fCursor;
    rgb_color fBackgrounds[3];
    rgb_color fCheckLight;
    rgb_color fCheckDark;
    rgb_color fMarker;
    rgb_color fFrame;
};
