// A rectangle of a window or of a bitmap that draws itself: its frame, its children, its
// colours, pen and font, and the drawing calls.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/BHandler.h"
#include "platform/interface/BFont.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Painter.h"
#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"
#include "platform/support/rgb_color.h"

class BBitmap;
class DrawingTarget;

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

    // The child is drawn after this view and over it; before names the child it goes in
    // front of (null: at the end). A view that already has a parent is not added again.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const { return int32(fChildren.size()); }
    BView* ChildAt(int32 index) const;
    BView* Parent() const { return fParent; }
    // This view or the first of its descendants with that name.
    BView* FindView(const char* name) const;

    BRect Frame() const { return fFrame; }
    BRect Bounds() const;
    void MoveTo(BPoint where);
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

    struct Line
    {
        BPoint start;
        BPoint end;
        rgb_color color;
    };

    void SetTarget(DrawingTarget* target, BBitmap* bitmap);
    void TreeChanged();
    // The offset of this view's coordinates in the target's.
    BPoint TargetOffset() const;
    template <typename Operation> void Paint(const Operation& operation);
    Painter& PainterFor(const PixelBuffer& buffer);
    void VisibleArea(std::vector<clipping_rect>& rects) const;
    void FillPixels(Painter& painter, const clipping_rect& pixels, const pattern& fill) const;

    BRect fFrame;
    uint32 fResizingMode;
    uint32 fFlags;
    BView* fParent;
    std::vector<BView*> fChildren;
    DrawingTarget* fTarget;
    BBitmap* fBitmap;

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
