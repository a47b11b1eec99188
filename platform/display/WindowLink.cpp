// The framebuffer and pointer record shared by a window and the display server.
#include "platform/display/WindowLink.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/LayerThread.h"

// Holds a window's pixels and collects the rectangles changed since the last present. A drawer
// locks the pixels, draws through Pixels and reports with AddDirty, whose true result means a
// present must be asked for; the server later empties the area with TakeDirty. Width and height
// are held to at least 1, so the buffer is never empty. The pointer has a mutex of its own, so
// reading it does not wait for drawing.
WindowLink::WindowLink(int32 id, const BMessenger& target, int32 width, int32 height)
    : fId(id), fTarget(target),
      fPixels(size_t(std::max(width, 1)) * size_t(std::max(height, 1)), 0xffffffff),
      fWidth(std::max(width, 1)), fHeight(std::max(height, 1)), fMouse(-1, -1), fButtons(0)
{
}

void WindowLink::LockPixels()
{
    // The mutex is taken before layer_lock_acquired and given up after layer_lock_released, so
    // both calls run while it is held.
    fPixelLock.lock();
    layer_lock_acquired();
}

void WindowLink::UnlockPixels()
{
    layer_lock_released();
    fPixelLock.unlock();
}

PixelBuffer WindowLink::Pixels()
{
    // The pointer holds only until the pixel lock is released: Resize can then replace the
    // storage.
    return PixelBuffer{fPixels.data(), fWidth, fHeight, fWidth};
}

bool WindowLink::Resize(int32 width, int32 height, uint32 fill)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The mutex is not recursive, so a caller that already holds the pixel lock must not call
    // Resize.
    LockPixels();
    if (width != fWidth || height != fHeight) {
        std::vector<uint32> pixels(size_t(width) * size_t(height), fill);
        const int32 keepWidth = std::min(width, fWidth);
        const int32 keepHeight = std::min(height, fHeight);
        for (int32 y = 0; y < keepHeight; y++) {
            // Copied row by row because a row starts at a different offset once the width changes.
            memcpy(&pixels[size_t(y) * size_t(width)], &fPixels[size_t(y) * size_t(fWidth)],
                   size_t(keepWidth) * sizeof(uint32));
        }
        fPixels.swap(pixels);
        fWidth = width;
        fHeight = height;
    }
    const bool ask = MarkAllDirty();
    UnlockPixels();
    return ask;
}

bool WindowLink::AddDirty(const clipping_rect& rect)
{
    // Edges are inclusive, so a framebuffer 100 wide holds right to 99.
    const clipping_rect inside = {std::max(rect.left, 0), std::max(rect.top, 0),
                                  std::min(rect.right, fWidth - 1),
                                  std::min(rect.bottom, fHeight - 1)};
    if (inside.left > inside.right || inside.top > inside.bottom)
        return false;
    // Read before Include, which would make the area non-empty and lose the one true answer that
    // leads to a present.
    const bool wasEmpty = fDirty.CountRects() == 0;
    fDirty.Include(inside);
    return wasEmpty;
}

void WindowLink::TakeDirty(std::vector<clipping_rect>& rects)
{
    // Many small changes (cells painted one by one) are shown as the rectangle around them once
    // they are many: one copy of a few more pixels costs less than a hundred small ones.
    if (fDirty.CountRects() > 32) {
        const BRect frame = fDirty.Frame();
        rects.assign(1, clipping_rect{int32(frame.left), int32(frame.top), int32(frame.right),
                                      int32(frame.bottom)});
    } else {
        rects = fDirty.Rects();
    }
    fDirty = BRegion();
}

int64 WindowLink::DirtyPixels() const
{
    int64 pixels = 0;
    // Inclusive edges need the + 1: left 10 to right 19 is 10 pixels.
    for (const clipping_rect& rect : fDirty.Rects())
        pixels += int64(rect.right - rect.left + 1) * int64(rect.bottom - rect.top + 1);
    return pixels;
}

bool WindowLink::MarkAllDirty()
{
    return AddDirty(clipping_rect{0, 0, fWidth - 1, fHeight - 1});
}

void WindowLink::SetMouse(BPoint where, uint32 buttons)
{
    std::lock_guard<std::mutex> guard(fMouseLock);
    fMouse = where;
    fButtons = buttons;
}

void WindowLink::GetMouse(BPoint* where, uint32* buttons) const
{
    std::lock_guard<std::mutex> guard(fMouseLock);
    if (where != nullptr)
        *where = fMouse;
    if (buttons != nullptr)
        *buttons = fButtons;
}
