// A rectangle of a window or of a bitmap that draws itself: its frame, its children, its
// colours, pen and font, and the drawing calls.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/BHandler.h"
#include "platform/interface/BFont.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Orientation.h"
#include "platform/interface/Painter.h"
#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"
#include "platform/support/rgb_color.h"

class BBitmap;
class BMessage;
class BScrollBar;
class BWindow;
class DrawingTarget;

// How BeginRectTracking's outline follows the pointer: the whole rectangle moves with it, or
// its right bottom corner does.
enum : uint32
{
    B_TRACK_WHOLE_RECT = 0,
    B_TRACK_RECT_CORNER = 1,
};

class BView : public BHandler
{
public:
    // The frame is in the parent's coordinates; the view's own coordinates start at (0, 0) at
    // its left top.
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    // Leaves its parent and deletes its children.
    ~BView() override;

    BView(const BView&) = delete;
    BView& operator=(const BView&) = delete;

    // Draws the part update of the view (in its own coordinates). The default draws nothing.
    virtual void Draw(BRect update);

    // A turned wheel (B_MOUSE_WHEEL_CHANGED) that the view does not handle scrolls the view's
    // scroll bar when it has one, and otherwise goes to the parent view, and from a top view
    // to the window. Other messages go to the next handler.
    void MessageReceived(BMessage* message) override;

    // Hooks of a view in a window, called in the window's thread with the window locked.
    // AttachedToWindow comes for a view and then for its children as they join a window;
    // AllAttached once they all have, children first. Detaching mirrors that.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    // Points are in the view's coordinates. MouseMoved's transit says whether the pointer
    // entered, stays inside or left the view (B_ENTERED_VIEW ...); the view that took the
    // pointer with SetMouseEventMask also hears of moves outside it (B_OUTSIDE_VIEW).
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    // The focus view's keys. The default moves the focus on Tab (back with Shift+Tab) through
    // the window's navigable views, and ignores the rest.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    // Gives the view the keyboard focus (or takes it away); overrides call the base.
    virtual void MakeFocus(bool focus = true);
    bool IsFocus() const;
    // Called for views with B_FRAME_EVENTS when their frame moves or changes size.
    virtual void FrameMoved(BPoint origin);
    virtual void FrameResized(float width, float height);
    virtual void WindowActivated(bool active);

    // Hiding nests like a window's. A view is hidden when it or one of its ancestors is.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;

    BWindow* Window() const { return fWindow; }
    BView* NextSibling() const;
    BView* PreviousSibling() const;

    // Asks for the rectangle (view coordinates) to be drawn again: the window fills it with the
    // view colour and calls Draw, for this view and the views over it.
    void Invalidate(BRect rect);
    void Invalidate();

    // The pointer (view coordinates) and buttons now, as the display last reported them to the
    // window, so a loop that polls between snoozes sees the pointer move. The queue is not
    // searched: the pointer's events stay queued for after the loop.
    void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
    // B_POINTER_EVENTS, asked for in MouseDown: the view receives every mouse event of its
    // window until the buttons are released.
    void SetMouseEventMask(uint32 mask, uint32 options = 0);

    // An outline of the rectangle (view coordinates) that follows the pointer, drawn over the
    // window's pixels, until EndRectTracking. It moves as GetMouse reads the pointer.
    void BeginRectTracking(BRect rect, uint32 how = B_TRACK_WHOLE_RECT);
    void EndRectTracking();

    BPoint ConvertToScreen(BPoint point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    BRect ConvertToScreen(BRect rect) const;
    BRect ConvertFromScreen(BRect rect) const;
    BPoint ConvertToWindow(BPoint point) const;
    BPoint ConvertFromWindow(BPoint point) const;
    BRect ConvertToWindow(BRect rect) const;
    BRect ConvertFromWindow(BRect rect) const;

    // The child is drawn after this view and over it; before names the child it goes in
    // front of (null: at the end). A view that already has a parent is not added again.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const { return int32(fChildren.size()); }
    BView* ChildAt(int32 index) const;
    // Null for the views at the top of a window or bitmap.
    BView* Parent() const;
    // This view or the first of its descendants with that name.
    BView* FindView(const char* name) const;

    BRect Frame() const { return fFrame; }
    // The view's own rectangle in its coordinates: its left top is the scroll origin, (0, 0)
    // until the view scrolls.
    BRect Bounds() const;

    // Scrolling moves the view's content (children included) so that the point is at the left
    // top of the view; the frame stays where it is. The view is drawn again, and the scroll
    // bars that have it as their target follow.
    virtual void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    void ScrollBy(float dx, float dy);
    // The scroll origin exactly. Bounds() and the conversions give it as a float, which holds
    // whole pixels exactly only up to 2^24 (a list of some 990,000 rows); a view whose content
    // goes farther scrolls, converts and draws with these.
    double ScrollOriginX() const { return fOriginX; }
    double ScrollOriginY() const { return fOriginY; }
    void ScrollToExactly(double x, double y);
    // The point of the window in the view's coordinates, exactly.
    void ConvertFromWindowExactly(BPoint point, double* x, double* y) const;
    // Drawing calls and Invalidate take their coordinates moved by (dx, dy): the point (x, y)
    // that they are given is the view's (x + dx, y + dy). With an offset near its scroll origin
    // a view whose content lies far from 0 draws in small coordinates, which floats hold
    // exactly. (0, 0) until set; conversions and Bounds() do not follow it.
    void SetDrawingOffset(double dx, double dy);
    // The scroll bar that targets the view along that axis, or null.
    BScrollBar* ScrollBar(orientation axis) const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    uint32 ResizingMode() const { return fResizingMode; }
    uint32 Flags() const { return fFlags; }
    void SetFlags(uint32 flags) { fFlags = flags; }

    // Points and rectangles between this view's coordinates and its parent's (or the bitmap's
    // or window's for a top view).
    BPoint ConvertToParent(BPoint point) const;
    BPoint ConvertFromParent(BPoint point) const;
    BRect ConvertToParent(BRect rect) const;
    BRect ConvertFromParent(BRect rect) const;

    void SetHighColor(const rgb_color& color) { fHighColor = color; }
    void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color HighColor() const { return fHighColor; }
    void SetLowColor(const rgb_color& color) { fLowColor = color; }
    void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color LowColor() const { return fLowColor; }
    // The colour the view's background is filled with before it draws.
    void SetViewColor(const rgb_color& color) { fViewColor = color; }
    void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color ViewColor() const { return fViewColor; }

    void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
    drawing_mode DrawingMode() const { return fDrawingMode; }

    void MovePenTo(BPoint where) { fPenLocation = where; }
    void MovePenTo(float x, float y) { fPenLocation.Set(x, y); }
    void MovePenBy(float dx, float dy)
    {
        fPenLocation.Set(fPenLocation.x + dx, fPenLocation.y + dy);
    }
    BPoint PenLocation() const { return fPenLocation; }

    // A BRect covers the pixels whose centres it holds, edges inclusive: FillRect of
    // (0, 0, 7, 7) paints 8 x 8 pixels, StrokeRect paints the rectangle's own edge pixels.
    void FillRect(BRect rect, const pattern& fill = B_SOLID_HIGH);
    void StrokeRect(BRect rect, const pattern& stroke = B_SOLID_HIGH);
    // A line from the pen (or from start) to end, both end points drawn; the pen moves to end.
    // Lines are solid: B_SOLID_LOW draws in the low colour, any other pattern in the high.
    void StrokeLine(BPoint end, const pattern& stroke = B_SOLID_HIGH);
    void StrokeLine(BPoint start, BPoint end, const pattern& stroke = B_SOLID_HIGH);

    // Lines of their own colours, drawn together at EndLineArray.
    void BeginLineArray(int32 count);
    void AddLine(BPoint start, BPoint end, const rgb_color& color);
    void EndLineArray();

    // Text in the high colour with the left end of its baseline at the point (or at the pen);
    // the pen moves to the end of the text.
    void DrawString(const char* text);
    void DrawString(const char* text, BPoint where);
    void DrawString(const char* text, int32 length, BPoint where);

    // A bitmap at the pen, with its left top at where, scaled into destination, or its part
    // source scaled into destination.
    void DrawBitmap(const BBitmap* bitmap);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);
    void DrawBitmap(const BBitmap* bitmap, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);

    // The mask says which of the font's attributes the view takes (B_FONT_ALL for all).
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    float StringWidth(const char* text) const;
    float StringWidth(const char* text, int32 length) const;
    void GetFontHeight(font_height* height) const;

    // Drawing reaches the pixels at once; these exist for code that waits for it.
    void Sync() const {}
    void Flush() const {}

    // The bitmap the view draws into, or null.
    BBitmap* Bitmap() const;

private:
    friend class BBitmap;
    friend class BScrollBar;
    friend class BWindow;

    struct Line
    {
        BPoint start;
        BPoint end;
        rgb_color color;
    };

    void SetDrawingTarget(DrawingTarget* target, BBitmap* bitmap, BWindow* window);
    void TreeChanged();
    // Applies the view's resizing mode when its parent changed size by dx, dy.
    void FollowParent(float dx, float dy);
    // Fills the view's visible area with its view colour (unless transparent).
    void FillViewColor();
    // Whether the view or one of its ancestors is hidden (whatever its window is): a hidden
    // window still draws, so that it shows what it should when it appears.
    bool HiddenInTree() const;
    // The offset of this view's coordinates in the target's, for drawing calls (the drawing
    // offset counted in).
    BPoint TargetOffset() const;
    // The offset of this view's coordinates in the target's, exactly.
    void TargetOrigin(double* x, double* y) const;
    // The view's rectangle in the target's coordinates.
    BRect TargetFrame() const;
    // Invalidates the part of the view given from its left top (0, 0 to its width, height).
    void InvalidateLocal(double left, double top, double right, double bottom);
    template <typename Operation> void Paint(const Operation& operation);
    Painter& PainterFor(const PixelBuffer& buffer);
    void VisibleArea(std::vector<clipping_rect>& rects) const;
    void FillPixels(Painter& painter, const clipping_rect& pixels, const pattern& fill) const;

    BRect fFrame;
    // The point of the view's coordinates shown at its left top.
    double fOriginX;
    double fOriginY;
    // SetDrawingOffset's.
    double fDrawingOffsetX;
    double fDrawingOffsetY;
    uint32 fResizingMode;
    uint32 fFlags;
    BView* fParent;
    std::vector<BView*> fChildren;
    DrawingTarget* fTarget;
    BBitmap* fBitmap;
    BWindow* fWindow;
    int32 fHideLevel;
    // Set by the scroll bars themselves (BScrollBar::SetTarget).
    BScrollBar* fHorizontalBar;
    BScrollBar* fVerticalBar;

    rgb_color fHighColor;
    rgb_color fLowColor;
    rgb_color fViewColor;
    drawing_mode fDrawingMode;
    BPoint fPenLocation;
    BFont fFont;

    bool fInLineArray;
    std::vector<Line> fLines;

    // The painter for the last pixels drawn into, with the visible area as its clip, kept until
    // the target's generation or its pixels change.
    std::unique_ptr<Painter> fPainter;
    uint32 fPainterGeneration;
    PixelBuffer fPainterBuffer;
};
