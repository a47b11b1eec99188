// What views draw into: the pixels of a bitmap, or of a window's framebuffer.
#pragma once

#include <atomic>

#include "platform/interface/Painter.h"
#include "platform/support/BRegion.h"

class DrawingTarget
{
public:
    virtual ~DrawingTarget() = default;

    // Gives the pixels for one drawing call, held until EndDrawing. False when there are none.
    virtual bool BeginDrawing(PixelBuffer& buffer) = 0;
    // Ends the call with the rectangle it changed (invalid when nothing changed).
    virtual void EndDrawing(const clipping_rect& touched) = 0;
    // Whether the calling thread holds the lock that drawing needs.
    virtual bool IsLockedByCaller() const = 0;
    // An area that drawing is further limited to (a window's update area while it redraws), in
    // the target's pixels; null when there is none.
    virtual const BRegion* DrawingLimit() const { return nullptr; }
    // How many of the buffer's pixels each unit of drawing takes across and down: a window's
    // framebuffer holds its content at the interface scale, a bitmap its own pixels.
    virtual int32 Scale() const { return 1; }

    // Changes with every change of the view tree, of a frame or of the drawing limit, so views
    // know when to work out their visible area again.
    uint32 Generation() const { return fGeneration.load(std::memory_order_relaxed); }
    void Changed() { fGeneration.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<uint32> fGeneration{1};
};
