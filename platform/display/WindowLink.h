// What a window and the display server share: the window's framebuffer with the area waiting to
// be shown, and the pointer as the server last dispatched it to the window.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/app/BMessenger.h"
#include "platform/interface/BRegion.h"
#include "platform/interface/Painter.h"
#include "platform/support/BPoint.h"

class WindowLink
{
public:
    WindowLink(int32 id, const BMessenger& target, int32 width, int32 height);

    int32 Id() const { return fId; }
    const BMessenger& Target() const { return fTarget; }

    // The framebuffer. Drawing holds the pixel lock for one drawing call; the server holds it
    // while it copies to the screen. Neither does anything else under it.
    void LockPixels();
    void UnlockPixels();
    // With the pixel lock held.
    PixelBuffer Pixels();
    // Gives the framebuffer a new size (keeping the pixels that still fit, filling the rest
    // with the colour) and marks it all as waiting to be shown. Takes the pixel lock. Returns
    // true when the area was empty, so the caller asks the server for one present.
    bool Resize(int32 width, int32 height, uint32 fill);
    // With the pixel lock held: adds a changed rectangle to the area waiting to be shown.
    // Returns true when the area was empty, so the caller asks the server for one present.
    bool AddDirty(const clipping_rect& rect);
    // With the pixel lock held: takes the area waiting to be shown.
    void TakeDirty(std::vector<clipping_rect>& rects);
    // How many pixels wait to be shown; under the pixels' lock.
    int64 DirtyPixels() const;
    // With the pixel lock held: the whole framebuffer waits to be shown.
    bool MarkAllDirty();

    // The pointer in window coordinates and the buttons held, as of the last mouse event that
    // the server dispatched to this window.
    void SetMouse(BPoint where, uint32 buttons);
    void GetMouse(BPoint* where, uint32* buttons) const;

private:
    const int32 fId;
    const BMessenger fTarget;

    std::mutex fPixelLock;
    std::vector<uint32> fPixels;
    int32 fWidth;
    int32 fHeight;
    BRegion fDirty;

    mutable std::mutex fMouseLock;
    BPoint fMouse;
    uint32 fButtons;
};
