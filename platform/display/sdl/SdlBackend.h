// The backend that shows the display server's windows on the desktop through SDL2.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/display/Backend.h"
#include "platform/kernel/OS.h"

class SdlBackend : public Backend
{
public:
    SdlBackend();
    ~SdlBackend() override;

    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    status_t Open(std::string& error) override;
    void Close() override;

    void GetScreenSize(int32& width, int32& height) override;
    int32 GetScreenDepth() override;

    bool CreateWindow(int32 id, const NativeWindowSetup& setup) override;
    void DestroyWindow(int32 id) override;
    void ShowWindow(int32 id, bool show) override;
    void RaiseWindow(int32 id) override;
    void RestoreWindow(int32 id) override;
    void MoveWindow(int32 id, int32 x, int32 y) override;
    void ResizeWindow(int32 id, int32 width, int32 height) override;
    void SetTitle(int32 id, const std::string& title) override;
    void SetSizeLimits(int32 id, int32 minWidth, int32 minHeight, int32 maxWidth,
                       int32 maxHeight) override;
    void SetOwner(int32 id, int32 owner) override;

    void Present(int32 id, const PixelBuffer& buffer,
                 const std::vector<clipping_rect>& rects) override;
    void SetCursor(const uint8* block, const PointerImage& pointer) override;
    double GetResourceDpi() override;
    void StartTextInput() override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;

    void WaitEvents(bigtime_t timeout, std::vector<DisplayEvent>& events) override;
    void Wake() override;

private:
    // Everything that names an SDL type lives in SdlBackend.cpp.
    struct State;

    std::unique_ptr<State> fState;
    // Set while a wake-up event is queued and not yet taken, so that a burst of Wake calls
    // pushes one event.
    std::atomic<bool> fWakePending;
    // Held by Wake while it pushes and by Open and Close as they mark the backend open or
    // closed, so that a Wake from another thread never pushes into an event queue that SDL_Quit
    // is tearing down.
    std::mutex fWakeLock;
    bool fOpen;
    uint32 fWakeType;
};

std::unique_ptr<Backend> make_sdl_backend();
