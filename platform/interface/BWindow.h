// A window on the screen: a looper with its own thread, a framebuffer that its views draw into,
// and the routing of the display's input to those views.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/BLooper.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/WindowDefs.h"
#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"
#include "platform/support/BRegion.h"

class BButton;
class BMenuBar;
class BMessage;
class BView;
class MenuTracker;
class WindowLink;

// Frames are the window's content area in screen coordinates, edges inclusive: a frame of
// (20, 50, 300, 250) is 281 x 201 pixels with its left top at (20, 50).
//
// Threads: the window's thread dispatches its messages (input, updates) with the window locked;
// other threads lock it (Lock/Unlock) before they touch it or its views. Drawing into the
// framebuffer needs the window's lock; the display server copies what changed to the screen by
// itself, so drawing done inside a tracking loop shows without going back to the message loop.
class BWindow : public BLooper
{
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspaces = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspaces = B_CURRENT_WORKSPACE);
    // Deletes the window's views. Delete a window only through Quit().
    ~BWindow() override;

    // Hides the window and quits it; the window must be locked.
    void Quit() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    // Hooks.
    virtual void WindowActivated(bool active);
    virtual void FrameMoved(BPoint origin);
    virtual void FrameResized(float width, float height);
    virtual void ScreenChanged(BRect frame, color_space mode);

    // Showing nests: a window shown twice and hidden once is still shown. The first Show
    // starts the window's thread.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const { return fShowLevel > 0; }
    // Brings the window to the front and gives it the keyboard focus.
    void Activate(bool active = true);
    bool IsActive() const { return fActive; }
    bool IsFront() const;

    void MoveTo(BPoint origin);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    // The program sizes any window, one that the user may not resize too; other windows keep
    // to their size limits.
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
    BRect Frame() const { return fFrame; }
    BRect Bounds() const;

    window_type Type() const;
    window_look Look() const { return fLook; }
    window_feel Feel() const { return fFeel; }
    // A window of a subset feel (B_FLOATING_SUBSET_WINDOW_FEEL, B_MODAL_SUBSET_WINDOW_FEEL)
    // stays above the window of its subset, as a dialog stays above its document: raising that
    // window raises this one with it, on the desktop as on the in-memory screen. Desktops keep a
    // window above one owner only, so the subset holds one window, and adding another fails
    // with B_NOT_ALLOWED. No window, this one or a feel without a subset is B_BAD_VALUE.
    // Set it before the first Show, when window managers look.
    status_t AddToSubset(BWindow* window);
    status_t RemoveFromSubset(BWindow* window);
    uint32 Flags() const { return fFlags; }
    uint32 Workspaces() const { return fWorkspaces; }
    void SetWorkspaces(uint32 workspaces) { fWorkspaces = workspaces; }
    void SetTitle(const char* title);
    const char* Title() const { return fTitle.c_str(); }

    // The window's views hang under one top view that covers the window.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    // The deepest shown view under the point (window coordinates), or null.
    BView* FindView(BPoint point) const;

    // Enter goes to the default button, whichever view has the focus.
    void SetDefaultButton(BButton* button);
    BButton* DefaultButton() const { return fDefaultButton; }

    BView* CurrentFocus() const { return fFocus; }
    // The view that the pointer was last over, or null.
    BView* LastMouseMovedView() const { return fLastMouseMoved; }

    // The bar whose items' shortcuts the window's Ctrl keys choose: the first menu bar added to
    // the window, unless set otherwise.
    void SetKeyMenuBar(BMenuBar* bar) { fKeyMenuBar = bar; }
    BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }

    // A key pressed with Ctrl (and the given other modifiers) posts the message to the target
    // (the window when null). Keys are matched in lower case. The key menu bar's items come
    // first: a shortcut that an item has never reaches these.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target = nullptr);
    void RemoveShortcut(uint32 key, uint32 modifiers);
    bool HasShortcut(uint32 key, uint32 modifiers) const;

    BPoint ConvertToScreen(BPoint point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    BRect ConvertToScreen(BRect rect) const;
    BRect ConvertFromScreen(BRect rect) const;

    // Draws what waits to be drawn now, instead of when the window's thread gets to it.
    void UpdateIfNeeded();

    // The display's record shared with this window (framebuffer and pointer); layer use only.
    WindowLink* Link() const { return fLink.get(); }

private:
    friend class BButton;
    friend class BView;
    friend class MenuTracker;
    class Surface;
    class TopView;
    struct Shortcut
    {
        BMessage* message;
        BHandler* target;
    };

    void Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
              uint32 workspaces);
    // View bookkeeping, called by BView.
    void ViewAttached(BView* view);
    void ViewDetached(BView* view);
    void SetFocus(BView* view);
    void InvalidateArea(BRect windowRect);
    void Navigate(BView* from, bool forward);
    void SetMouseGrab(BView* view) { fMouseGrab = view; }
    void BeginTracking(BRect rect, uint32 how);
    void MoveTrackingOutline(BPoint pointer);
    void EndTracking();
    void InvertOutline(BRect rect);

    void DispatchMouse(BMessage* message);
    // A turned wheel goes to the view under the pointer (its MessageReceived), or to the
    // window when there is none.
    void DispatchWheel(BMessage* message);
    // While a menu is open, the menus take the window's input; true when they did.
    bool FilterForMenus(BMessage* message);
    static bool IsMouseMessage(uint32 what);
    bool HandleMenuShortcut(BMessage* message);
    void DispatchKey(BMessage* message);
    bool HandleShortcut(BMessage* message);
    void HandleMoved(BMessage* message);
    void HandleResized(BMessage* message);
    void ApplySize(float width, float height, bool tellDisplay);
    // Hands the size limits to the display, which holds the user's resizing to them.
    void TellSizeLimits();
    void DrawUpdate();
    // The view and all below it, depth first.
    static void CollectViews(BView* view, std::vector<BView*>& views);
    void DrawView(BView* view, const BRegion& area);

    std::string fTitle;
    BRect fFrame;
    window_look fLook;
    window_feel fFeel;
    // The native id of the window of the subset, or 0.
    int32 fSubsetWindow;
    uint32 fFlags;
    uint32 fWorkspaces;
    int32 fShowLevel;
    // Whether the window has been shown once.
    bool fEverShown;
    bool fActive;
    float fMinWidth;
    float fMaxWidth;
    float fMinHeight;
    float fMaxHeight;

    std::shared_ptr<WindowLink> fLink;
    std::unique_ptr<Surface> fSurface;
    BView* fTopView;
    BView* fFocus;
    BView* fLastMouseMoved;
    BView* fMouseGrab;
    BButton* fDefaultButton;
    struct Tracking
    {
        bool active = false;
        uint32 how = 0;
        BRect start;
        BPoint anchor;
        BRect drawn;
    } fTracking;
    bool fQuitting;
    std::map<uint64, Shortcut> fShortcuts;
    BMenuBar* fKeyMenuBar;
    // The open menus of a bar of the window, or null.
    MenuTracker* fMenuTracker;
    // The rest of a press that closed the open menus goes nowhere.
    bool fSwallowPress;
    // Where the last mouse message that the window dispatched put the pointer (the display's
    // record runs ahead of the queue); the wheel goes to the view there.
    BPoint fPointer;

    // The area that waits to be drawn, in window coordinates, and whether an update message is
    // on its way; while an update draws, drawing is limited to fDrawingArea.
    BRegion fUpdateArea;
    bool fUpdatePosted;
    const BRegion* fDrawingArea;
};
