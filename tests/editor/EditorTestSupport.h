// Shared pieces of the editor's tests: cursor blocks as comparable values, colours as the
// screen shows them, and waiting for a pixel.
#pragma once

#include <array>
#include <cstring>

#include "model/ColorConstants.h"
#include "platform/testing/AppRunner.h"

class BWindow;

namespace editor_test {

inline std::array<uint8, 68> Block(const unsigned char* data)
{
    std::array<uint8, 68> block;
    memcpy(block.data(), data, block.size());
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
