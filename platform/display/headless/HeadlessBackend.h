// A screen in memory, for tests and for running without a display: it keeps the windows'
// places, order and presented pixels, and the pointer, and takes its input from the test.
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/display/Backend.h"
#include "platform/display/CursorData.h"

class HeadlessBackend : public Backend
{
public:
    HeadlessBackend(int32 width, int32 height);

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
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;
    void WaitEvents(bigtime_t timeout, std::vector<DisplayEvent>& events) override;
    void Wake() override;

    // What tests use, from any thread.

    // Queues an input event as if the user made it. A mouse event changes which window is
    // under the pointer as a real screen would: the window it names is the one pressed or
    // hovered.
    void Inject(const DisplayEvent& event);
    // Changes the screen's size (and its depth, when one is given), as a change of display
    // mode does.
    void ChangeScreen(int32 width, int32 height, int32 depth = 0);
    // Minimises the window as the user does with the window manager's button: it stays shown
    // for the program, but leaves the screen (and the order) and gives the focus away.
    void Minimize(int32 id);
    // Whether every injected event has been taken and handled by the server.
    bool IsQuiet() const;

    struct WindowState
    {
        NativeWindowSetup setup;
        bool shown = false;
        // Minimised by the user: shown for the program, yet not on the screen.
        bool minimized = false;
        int32 presents = 0;
    };
    bool GetWindow(int32 id, WindowState& state) const;
    // Shown windows, frontmost first.
    std::vector<int32> Order() const;
    // The frontmost shown window whose content holds the screen point (where a click there
    // lands), or 0.
    int32 WindowAt(int32 x, int32 y) const;
    int32 Focused() const;
    // A pixel as last presented (0xAARRGGBB), false outside the window.
    bool PresentedPixel(int32 id, int32 x, int32 y, uint32& pixel) const;
    CursorData Cursor() const;
    // The pointer as the screen shows it (magnified to the interface scale).
    PointerImage Pointer() const;
    int32 CursorChanges() const;
    // The dots per inch that GetResourceDpi gives (0 at first: no resources).
    void SetResourceDpi(double dpi);
    double GetResourceDpi() override;
    // Every block set as the pointer, oldest first, so that a test sees each frame of an
    // animation however fast the frames follow each other. Only the newest kCursorHistoryLength
    // are kept, so a long animation cannot grow the record without end.
    std::vector<CursorData> CursorHistory() const;
    void ClearCursorHistory();

    static constexpr size_t kCursorHistoryLength = 4096;

private:
    struct Window
    {
        WindowState state;
        std::vector<uint32> pixels;
    };

    void Push(const DisplayEvent& event);
    // Puts the window in front, and the shown windows that it owns in front of it, as window
    // managers keep a dialog above its owner.
    void BringToFront(int32 id);
    void Focus(int32 id);
    void FocusNext();

    mutable std::mutex fLock;
    std::condition_variable fCondition;
    std::deque<DisplayEvent> fEvents;
    bool fWoken = false;
    // Events handed to the server that it may still be handling.
    bool fDelivering = false;
    int32 fWidth;
    int32 fHeight;
    int32 fDepth = 24;
    std::map<int32, Window> fWindows;
    std::vector<int32> fOrder;
    int32 fFocused = 0;
    CursorData fCursor{};
    PointerImage fPointer;
    double fResourceDpi = 0;
    int32 fCursorChanges = 0;
    std::deque<CursorData> fCursorHistory;
    std::string fClipboard;
};
