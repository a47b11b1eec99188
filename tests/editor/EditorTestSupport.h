// Shared pieces of the editor's tests: cursor blocks as comparable values, colours as the
// screen shows them, and waiting for a pixel.
#pragma once

#include <array>
#include <cstring>

#include "colors/ColorConstants.h"
#include "model/BitRegion.h"
#include "platform/testing/AppRunner.h"

class BWindow;

namespace editor_test {

inline std::array<uint8, 68> Block(const unsigned char* data)
{
    std::array<uint8, 68> block;
    memcpy(block.data(), data, block.size());
    return block;
}

// The 68-byte block of the two planes, composed as the cursor format lays it out.
inline std::array<uint8, 68> BlockOf(const BitRegion& image, const BitRegion& mask)
{
    std::array<uint8, 68> block{};
    short offset = image.FillCursorHeader(block.data());
    offset = image.FillCursor(offset, block.data());
    mask.FillCursor(offset, block.data());
    return block;
}

// The colour as the screen shows it (0xAARRGGBB): the palette's nearest entry.
inline uint32 Argb(const rgb_color& color)
{
    const rgb_color shown = lib_nearest_system_color(color);
    return 0xff000000u | uint32(shown.red) << 16 | uint32(shown.green) << 8 | shown.blue;
}

// Waits until the screen shows the colour at the point of the window.
inline bool ShowsPixel(const AppRunner& runner, BWindow* window, BPoint where, uint32 argb)
{
    return AppRunner::WaitFor(
        [&] { return runner.Pixel(window, int32(where.x), int32(where.y)) == argb; });
}

} // namespace editor_test
