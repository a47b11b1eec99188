// The cursor at its own size and at twice that, on four backgrounds.
#include "editor/CursorPreview.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "colors/ColorConstants.h"
#include "platform/interface/ControlLook.h"

namespace {

const int32 kChecker = 3;
// The side of a square of the checkerboard, in pixels.
const float kCheckSize = 4;
// The cursor's top left pixel in a tile: room on the left and at the top for the ticks.
const BPoint kLargeOrigin(11, 7);
const BPoint kSmallOrigin(17, 5);
// A tick is as wide as a cell at twice the size, three pixels long, one pixel off the picture.
const float kTickLength = 3;
// Beyond this many changed cells (a transform, Clear) the whole view is drawn again.
const size_t kFewCells = 16;

float TileLeft(int32 background)
{
    return float(background) * (CursorPreview::kTileWidth + CursorPreview::kTileGap);
}

} // namespace

CursorPreview::CursorPreview(BPoint leftTop)
    : BView(BRect(leftTop.x, leftTop.y, leftTop.x + kWidth - 1, leftTop.y + kHeight - 1), "preview",
            B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fBackgrounds{lib_nearest_system_color(white_color), lib_nearest_system_color(black_color),
                   lib_nearest_system_color(128, 128, 128, 255)},
      fCheckLight(lib_nearest_system_color(white_color)),
      fCheckDark(lib_nearest_system_color(200, 200, 200, 255)),
      fMarker(lib_nearest_system_color(red_color)), fFrame(control_look::kEdge)
{
    SetViewColor(lib_nearest_system_color(grey_color));
}

CursorPreview::~CursorPreview() = default;

BPoint CursorPreview::PictureOrigin(int32 background, int32 scale)
{
    const BPoint origin =
        scale == 2 ? kLargeOrigin : kSmallOrigin + BPoint(0, kLargeTileHeight + kTileGap);
    return origin + BPoint(TileLeft(background), 0);
}

void CursorPreview::SetCursor(const CursorBlock& block)
{
    if (block == fCursor)
        return;
    const CursorBlock before = fCursor;
    fCursor = block;
    if (before.HotSpot() != block.HotSpot()) {
        Invalidate();
        return;
    }
    // A stroke changes a cell at a time: only that cell of each picture is drawn again, so the
    // window shows it at once instead of waiting for a large present.
    const CursorPlane imageBefore = before.Image();
    const CursorPlane maskBefore = before.Mask();
    const CursorPlane image = block.Image();
    const CursorPlane mask = block.Mask();
    std::vector<std::pair<int32, int32>> changed;
    for (int32 row = 0; row < CursorPlane::kSize; row++) {
        for (int32 column = 0; column < CursorPlane::kSize; column++) {
            const bool shown = mask.Bit(row, column);
            if (shown != maskBefore.Bit(row, column) ||
                (shown && image.Bit(row, column) != imageBefore.Bit(row, column)))
                changed.emplace_back(row, column);
        }
    }
    if (changed.size() > kFewCells) {
        Invalidate();
        return;
    }
    for (const auto& [row, column] : changed) {
        for (int32 background = 0; background < kBackgrounds; background++) {
            for (int32 scale = 1; scale <= 2; scale++) {
                const BPoint origin = PictureOrigin(background, scale);
                const float x = origin.x + float(scale * column);
                const float y = origin.y + float(scale * row);
                Invalidate(BRect(x, y, x + float(scale) - 1, y + float(scale) - 1));
            }
        }
    }
}

void CursorPreview::Draw(BRect)
{
    for (int32 background = 0; background < kBackgrounds; background++) {
        const float left = TileLeft(background);
        DrawTile(BRect(left, 0, left + kTileWidth - 1, kLargeTileHeight - 1), background);
        const float top = kLargeTileHeight + kTileGap;
        DrawTile(BRect(left, top, left + kTileWidth - 1, top + kSmallTileHeight - 1), background);
        DrawCursor(PictureOrigin(background, 2), 2);
        DrawCursor(PictureOrigin(background, 1), 1);
    }
}

void CursorPreview::DrawTile(BRect tile, int32 background)
{
    BRect inside = tile.InsetByCopy(1, 1);
    if (background == kChecker) {
        SetHighColor(fCheckLight);
        FillRect(inside);
        SetHighColor(fCheckDark);
        for (float y = inside.top; y <= inside.bottom; y += kCheckSize) {
            const bool oddRow = int32((y - inside.top) / kCheckSize) % 2 != 0;
            for (float x = inside.left + (oddRow ? kCheckSize : 0); x <= inside.right;
                 x += 2 * kCheckSize) {
                FillRect(BRect(x, y, std::min(x + kCheckSize - 1, inside.right),
                               std::min(y + kCheckSize - 1, inside.bottom)));
            }
        }
    } else {
        SetHighColor(fBackgrounds[background]);
        FillRect(inside);
    }
    SetHighColor(fFrame);
    StrokeRect(tile);
}

void CursorPreview::DrawCursor(BPoint origin, int32 scale)
{
    const CursorPlane image = fCursor.Image();
    const CursorPlane mask = fCursor.Mask();
    const float size = float(scale);
    for (int32 row = 0; row < CursorPlane::kSize; row++) {
        for (int32 column = 0; column < CursorPlane::kSize; column++) {
            if (!mask.Bit(row, column))
                continue;
            SetHighColor(image.Bit(row, column) ? black_color : white_color);
            const float x = origin.x + size * float(column);
            const float y = origin.y + size * float(row);
            FillRect(BRect(x, y, x + size - 1, y + size - 1));
        }
    }
    if (scale != 2)
        return;
    // The ticks point at the hot spot's column from above and at its row from the left, so
    // that the picture itself shows the cursor as it is.
    const float hotX = std::min<float>(fCursor.HotSpot().x, CursorPlane::kSize - 1);
    const float hotY = std::min<float>(fCursor.HotSpot().y, CursorPlane::kSize - 1);
    SetHighColor(fMarker);
    const float column = origin.x + size * hotX;
    FillRect(BRect(column, origin.y - 1 - kTickLength, column + size - 1, origin.y - 2));
    const float row = origin.y + size * hotY;
    FillRect(BRect(origin.x - 1 - kTickLength, row, origin.x - 2, row + size - 1));
}
