// Views: the tree, coordinates, and drawing calls turned into painter calls on the target.
#include "platform/interface/BView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/interface/BBitmap.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/DrawingTarget.h"
#include "platform/interface/Painter.h"
#include "platform/interface/TextRenderer.h"
#include "platform/support/Debug.h"

namespace {

// Rounds halves upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Values are held
// within 2^28 either way, since converting a float too large for int32 is undefined; NaN has no
// order to clamp by and becomes 0.
int32 RoundToPixel(float value)
{
    const double limit = 1 << 28;
    const double rounded = std::floor(double(value) + 0.5);
    if (std::isnan(rounded))
        return 0;
    return int32(std::max(-limit, std::min(limit, rounded)));
}

// The rectangle moved by (dx, dy), each edge worked out exactly before it becomes a float.
BRect Moved(const BRect& rect, double dx, double dy)
{
    return BRect(float(rect.left + dx), float(rect.top + dy), float(rect.right + dx),
                 float(rect.bottom + dy));
}

bool SamePattern(const pattern& a, const pattern& b)
{
    return memcmp(a.data, b.data, sizeof(a.data)) == 0;
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fOriginX(0), fOriginY(0), fDrawingOffsetX(0),
      fDrawingOffsetY(0), fResizingMode(resizingMode), fFlags(flags), fParent(nullptr),
      fTarget(nullptr), fBitmap(nullptr), fWindow(nullptr), fHideLevel(0), fHorizontalBar(nullptr),
      fVerticalBar(nullptr), fHighColor(make_color(0, 0, 0)), fLowColor(make_color(255, 255, 255)),
      fViewColor(make_color(255, 255, 255)), fDrawingMode(B_OP_COPY), fPenLocation(0, 0),
      fFont(be_plain_font), fInLineArray(false),
      fPainterGeneration(0), fPainterBuffer{nullptr, 0, 0, 0}
{
}

// A view owns its children and deletes them. The scroll bars are told first, so that they stop
// referring to this view. Each child is detached before it is deleted, so its own destructor finds
// no parent to remove itself from.
BView::~BView()
{
    if (fHorizontalBar != nullptr)
        fHorizontalBar->TargetGone();
    if (fVerticalBar != nullptr)
        fVerticalBar->TargetGone();
    RemoveSelf();
    while (!fChildren.empty()) {
        BView* child = fChildren.back();
        RemoveChild(child);
        delete child;
    }
}

void BView::Draw(BRect) {}

void BView::AddChild(BView* child, BView* before)
{
    // A view can be in only one place. One with a target but no parent already sits directly in a
    // window or bitmap, so it is refused as well.
    if (child == nullptr || child == this || child->fParent != nullptr || child->fTarget != nullptr)
        return;
    // When before is null or not a child of this view, find gives the end and the child goes last.
    auto place = std::find(fChildren.begin(), fChildren.end(), before);
    fChildren.insert(place, child);
    child->fParent = this;
    // The child's whole subtree gets its target and window before the window is told, so code run
    // from ViewAttached can already use them.
    child->SetDrawingTarget(fTarget, fBitmap, fWindow);
    TreeChanged();
    if (fWindow != nullptr) {
        fWindow->ViewAttached(child);
        child->Invalidate();
    }
}

// Takes the child out without deleting it; it then belongs to the caller. Returns false for null
// or a view that is not a direct child.
bool BView::RemoveChild(BView* child)
{
    auto place = std::find(fChildren.begin(), fChildren.end(), child);
    if (child == nullptr || place == fChildren.end())
        return false;
    // This comes while the child still has its parent and window, because its place on the target
    // is worked out through them.
    if (fWindow != nullptr) {
        child->Invalidate();
        fWindow->ViewDetached(child);
    }
    TreeChanged();
    // The place is looked up again because ViewDetached has run since, and an iterator into a
    // vector does not survive a change to the list.
    fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
    child->fParent = nullptr;
    child->SetDrawingTarget(nullptr, nullptr, nullptr);
    return true;
}

bool BView::RemoveSelf()
{
    // The parent is asked first: a nested view carries its tree's bitmap and window too, but only
    // a view without a parent is removed by those.
    if (fParent != nullptr)
        return fParent->RemoveChild(this);
    if (fBitmap != nullptr)
        return fBitmap->RemoveChild(this);
    if (fWindow != nullptr)
        return fWindow->RemoveChild(this);
    return false;
}

BView* BView::ChildAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fChildren.size())
        return nullptr;
    return fChildren[size_t(index)];
}

// Tests this view itself and then its children depth first, so of several views with the same name
// the first in child order is found.
BView* BView::FindView(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    if (strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

// Passes the target down the whole subtree. The painter is dropped because it was made for the old
// target's pixels; PainterFor makes a new one at the next drawing call.
void BView::SetDrawingTarget(DrawingTarget* target, BBitmap* bitmap, BWindow* window)
{
    fTarget = target;
    fBitmap = bitmap;
    fWindow = window;
    fPainter.reset();
    for (BView* child : fChildren)
        child->SetDrawingTarget(target, bitmap, window);
}

// A painter's clip depends on the frames of ancestors and children as well as the view's own, so
// the target the tree shares is told, not just this view. Changes to a frame or to the list of
// children must call it.
void BView::TreeChanged()
{
    if (fTarget != nullptr)
        fTarget->Changed();
}

BBitmap* BView::Bitmap() const
{
    return fBitmap;
}

// The size comes from the frame and the position from the scroll origin: a frame from 10 to 109
// scrolled to 50 has bounds from 50 to 149.
BRect BView::Bounds() const
{
    return BRect(float(fOriginX), float(fOriginY), float(fOriginX + fFrame.Width()),
                 float(fOriginY + fFrame.Height()));
}

void BView::MoveTo(BPoint where)
{
    if (where == fFrame.LeftTop())
        return;
    // Invalidated before and after the move, so that both the area left behind and the area now
    // covered are redrawn.
    Invalidate();
    fFrame.OffsetTo(where);
    TreeChanged();
    Invalidate();
    if (fWindow != nullptr && (fFlags & B_FRAME_EVENTS) != 0)
        FrameMoved(where);
}

void BView::MoveBy(float dx, float dy)
{
    MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}

void BView::ResizeTo(float width, float height)
{
    const float dx = width - fFrame.Width();
    const float dy = height - fFrame.Height();
    if (dx == 0 && dy == 0)
        return;
    Invalidate();
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    TreeChanged();
    // Children get the change in size, not the new size, and move or stretch by it. FrameResized
    // comes last, so it finds them already in their new places.
    for (BView* child : fChildren)
        child->FollowParent(dx, dy);
    Invalidate();
    if (fWindow != nullptr && (fFlags & B_FRAME_EVENTS) != 0)
        FrameResized(width, height);
}

void BView::FollowParent(float dx, float dy)
{
    // Each axis: a view that follows both edges stretches, one that follows the far edge
    // moves, one that follows the centre moves half as far; following the near edge (or
    // nothing) keeps it in place.
    auto follow = [](uint32 mode, uint32 nearEdge, uint32 farEdge, uint32 centre, float delta,
                     float& move, float& grow) {
        // Both edges have to be tested before the far edge alone, or a stretching view would only
        // move. When the parent grows by 10, a view following both edges grows by 10, one
        // following the far edge moves by 10 and a centred one by 5.
        if ((mode & nearEdge) != 0 && (mode & farEdge) != 0)
            grow = delta;
        else if ((mode & farEdge) != 0)
            move = delta;
        else if ((mode & centre) != 0)
            move = std::floor(delta / 2);
    };
    float moveX = 0, growX = 0, moveY = 0, growY = 0;
    follow(fResizingMode, B_FOLLOW_LEFT, B_FOLLOW_RIGHT, B_FOLLOW_H_CENTER, dx, moveX, growX);
    follow(fResizingMode, B_FOLLOW_TOP, B_FOLLOW_BOTTOM, B_FOLLOW_V_CENTER, dy, moveY, growY);
    if (moveX != 0 || moveY != 0)
        MoveBy(moveX, moveY);
    if (growX != 0 || growY != 0)
        ResizeBy(growX, growY);
}

void BView::ResizeBy(float dx, float dy)
{
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// With a scroll origin of 50 and a frame starting at 10, x = 60 in the view is 20 in the parent.
// ConvertFromParent is the inverse and turns 20 back into 60.
BPoint BView::ConvertToParent(BPoint point) const
{
    return BPoint(float(point.x - fOriginX + fFrame.left), float(point.y - fOriginY + fFrame.top));
}

BPoint BView::ConvertFromParent(BPoint point) const
{
    return BPoint(float(point.x - fFrame.left + fOriginX), float(point.y - fFrame.top + fOriginY));
}

BRect BView::ConvertToParent(BRect rect) const
{
    return Moved(rect, fFrame.left - fOriginX, fFrame.top - fOriginY);
}

BRect BView::ConvertFromParent(BRect rect) const
{
    return Moved(rect, fOriginX - fFrame.left, fOriginY - fFrame.top);
}

void BView::TargetOrigin(double* x, double* y) const
{
    // Each view's coordinates sit at its frame's left top in its parent's, moved back by the
    // view's scroll origin.
    double offsetX = 0;
    double offsetY = 0;
    // Starts with this view and goes up to the root. A view at 10, scrolled to 50, in an
    // unscrolled root at 5 gives -40 + 5 = -35, so its x = 50 lands at 15 in the target.
    for (const BView* view = this; view != nullptr; view = view->fParent) {
        offsetX += double(view->fFrame.left) - view->fOriginX;
        offsetY += double(view->fFrame.top) - view->fOriginY;
    }
    *x = offsetX;
    *y = offsetY;
}

// What is added to view coordinates when drawing. The drawing offset counts here but not in
// TargetFrame, so it shifts the drawn content and leaves the clip and the background where they
// are.
BPoint BView::TargetOffset() const
{
    double x = 0;
    double y = 0;
    TargetOrigin(&x, &y);
    return BPoint(float(x + fDrawingOffsetX), float(y + fDrawingOffsetY));
}

// Adding the view's own scroll origin cancels the one TargetOrigin took away, since scrolling
// moves a view's content and not its frame. Ancestors' scrolling still counts.
BRect BView::TargetFrame() const
{
    double x = 0;
    double y = 0;
    TargetOrigin(&x, &y);
    // The view's left top in the target: its origin moved by its offset, whatever the origin.
    x += fOriginX;
    y += fOriginY;
    return BRect(float(x), float(y), float(x + fFrame.Width()), float(y + fFrame.Height()));
}

void BView::SetDrawingOffset(double dx, double dy)
{
    fDrawingOffsetX = dx;
    fDrawingOffsetY = dy;
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fHighColor = make_color(red, green, blue, alpha);
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fLowColor = make_color(red, green, blue, alpha);
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fViewColor = make_color(red, green, blue, alpha);
}

// PainterFor uses the result as the clip for all of the view's drawing. It is empty for a view
// hidden itself or through an ancestor. fTarget must be set, which Paint has checked by then.
void BView::VisibleArea(std::vector<clipping_rect>& rects) const
{
    // The view's bounds, inside every ancestor, less its shown children.
    rects.clear();
    if (HiddenInTree())
        return;
    BRegion area(TargetFrame());
    for (const BView* ancestor = fParent; ancestor != nullptr; ancestor = ancestor->fParent) {
        const BRegion inside(ancestor->TargetFrame());
        area.IntersectWith(&inside);
    }
    double x = 0;
    double y = 0;
    TargetOrigin(&x, &y);
    for (const BView* child : fChildren) {
        // A child's frame is in this view's coordinates, so it is moved by this view's origin in
        // the target. Shown children are cut out whatever their view colour, so a parent never
        // paints over them; hidden ones leave their area to the parent.
        if (child->fHideLevel == 0)
            area.Exclude(Moved(child->fFrame, x, y));
    }
    if (const BRegion* limit = fTarget->DrawingLimit())
        area.IntersectWith(limit);
    rects = area.Rects();
}

// Working out the clip walks the ancestors and children, so the painter is kept between calls. It
// is made again when the target's generation or scale, or the buffer's address or layout, differs
// from what it was built for; an old one could write to pixels that are gone or use an outdated
// clip.
Painter& BView::PainterFor(const PixelBuffer& buffer)
{
    const uint32 generation = fTarget->Generation();
    if (fPainter == nullptr || generation != fPainterGeneration ||
        fPainter->Scale() != fTarget->Scale() || buffer.pixels != fPainterBuffer.pixels ||
        buffer.width != fPainterBuffer.width || buffer.height != fPainterBuffer.height ||
        buffer.stride != fPainterBuffer.stride) {
        std::vector<clipping_rect> rects;
        VisibleArea(rects);
        fPainter.reset(new Painter(buffer, fTarget->Scale()));
        fPainter->SetClip(rects);
        fPainterGeneration = generation;
        fPainterBuffer = buffer;
    }
    return *fPainter;
}

// The way to the pixels for the drawing calls below. The operation runs at most once and before
// Paint returns, so it may capture locals by reference. It does not run when there is no target or
// BeginDrawing refuses; callers that need to know must note it themselves, as DrawString does.
// After a successful BeginDrawing, EndDrawing has to follow with the area touched.
template <typename Operation> void BView::Paint(const Operation& operation)
{
    // A view that is in no bitmap or window has nowhere to draw.
    if (fTarget == nullptr)
        return;
    ALWAYS_ASSERT(fTarget->IsLockedByCaller(),
                  "a view draws only while the thread drawing holds its window's or bitmap's lock");
    PixelBuffer buffer;
    if (!fTarget->BeginDrawing(buffer))
        return;
    Painter& painter = PainterFor(buffer);
    const BPoint offset = TargetOffset();
    operation(painter, offset);
    fTarget->EndDrawing(painter.TakeTouched());
}

// Fills the frame itself and ignores the offset Paint passes, so a drawing offset does not shift
// the background.
void BView::FillViewColor()
{
    if (fViewColor == B_TRANSPARENT_COLOR)
        return;
    const uint32 color = pixel_for(fViewColor);
    const BRect frame = TargetFrame();
    Paint([&](Painter& painter, BPoint) { painter.FillRect(pixels_of(frame), color); });
}

// The two solid patterns become plain one-colour fills; any other pattern mixes the high and low
// colours.
void BView::FillPixels(Painter& painter, const clipping_rect& pixels, const pattern& fill) const
{
    if (SamePattern(fill, B_SOLID_HIGH))
        painter.FillRect(pixels, pixel_for(fHighColor));
    else if (SamePattern(fill, B_SOLID_LOW))
        painter.FillRect(pixels, pixel_for(fLowColor));
    else
        painter.FillPattern(pixels, fill.data, pixel_for(fHighColor), pixel_for(fLowColor));
}

void BView::FillRect(BRect rect, const pattern& fill)
{
    Paint([&](Painter& painter, BPoint offset) {
        FillPixels(painter, pixels_of(rect.OffsetByCopy(offset.x, offset.y)), fill);
    });
}

// Built from fills, so the stroke's pattern is honoured along the edges. An invalid rectangle
// draws nothing.
void BView::StrokeRect(BRect rect, const pattern& stroke)
{
    if (!rect.IsValid())
        return;
    // Four one-pixel fills on the rectangle's own edges, in one drawing call.
    const BRect edges[] = {
        BRect(rect.left, rect.top, rect.right, rect.top),
        BRect(rect.left, rect.bottom, rect.right, rect.bottom),
        BRect(rect.left, rect.top, rect.left, rect.bottom),
        BRect(rect.right, rect.top, rect.right, rect.bottom),
    };
    Paint([&](Painter& painter, BPoint offset) {
        for (const BRect& edge : edges)
            FillPixels(painter, pixels_of(edge.OffsetByCopy(offset.x, offset.y)), stroke);
    });
}

void BView::StrokeLine(BPoint end, const pattern& stroke)
{
    StrokeLine(fPenLocation, end, stroke);
}

void BView::StrokeLine(BPoint start, BPoint end, const pattern& stroke)
{
    // Lines are drawn in one colour: the low colour for B_SOLID_LOW, and the high colour for every
    // other pattern.
    const uint32 color = pixel_for(SamePattern(stroke, B_SOLID_LOW) ? fLowColor : fHighColor);
    Paint([&](Painter& painter, BPoint offset) {
        painter.StrokeLine(RoundToPixel(start.x + offset.x), RoundToPixel(start.y + offset.y),
                           RoundToPixel(end.x + offset.x), RoundToPixel(end.y + offset.y), color);
    });
    // The pen moves even when there was nowhere to draw, so a chain of calls that give only an end
    // point goes on from the right place.
    fPenLocation = end;
}

// Starts an empty array, dropping lines left from one that was not ended. The count only reserves
// memory, at most 65536 entries; a larger or negative value is harmless, and more lines than
// announced may be added.
void BView::BeginLineArray(int32 count)
{
    fLines.clear();
    if (count > 0)
        fLines.reserve(size_t(std::min(count, int32(1 << 16))));
    fInLineArray = true;
}

// Ignored unless BeginLineArray has been called.
void BView::AddLine(BPoint start, BPoint end, const rgb_color& color)
{
    if (fInLineArray)
        fLines.push_back(Line{start, end, color});
}

void BView::EndLineArray()
{
    if (!fInLineArray)
        return;
    fInLineArray = false;
    // The lines are drawn in a single Paint, so the target is begun and ended once for the whole
    // array. Each line uses its own colour, not the view's.
    Paint([&](Painter& painter, BPoint offset) {
        for (const Line& line : fLines) {
            painter.StrokeLine(RoundToPixel(line.start.x + offset.x),
                               RoundToPixel(line.start.y + offset.y),
                               RoundToPixel(line.end.x + offset.x),
                               RoundToPixel(line.end.y + offset.y), pixel_for(line.color));
        }
    });
    if (!fLines.empty())
        fPenLocation = fLines.back().end;
    fLines.clear();
}

void BView::DrawString(const char* text)
{
    DrawString(text, fPenLocation);
}

void BView::DrawString(const char* text, BPoint where)
{
    DrawString(text, text != nullptr ? int32(strlen(text)) : 0, where);
}

// The pen moves to where even for an empty text, then on by the text's width, so that the next
// DrawString without a point continues the line: starting at 10, a text 42 wide leaves the pen at
// 52.
void BView::DrawString(const char* text, int32 length, BPoint where)
{
    fPenLocation = where;
    if (text == nullptr || length <= 0)
        return;
    float advance = 0;
    bool drawn = false;
    Paint([&](Painter& painter, BPoint offset) {
        advance = render_text(painter, fFont, text, length, where.x + offset.x, where.y + offset.y,
                              fHighColor);
        drawn = true;
    });
    // Nothing was rendered, so the width is measured and the pen still ends up after the text. The
    // flag is needed because an advance of 0 could also come from text that was drawn.
    if (!drawn)
        advance = fFont.StringWidth(text, length);
    fPenLocation.x += advance;
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
    DrawBitmap(bitmap, fPenLocation);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (bitmap == nullptr)
        return;
    // The destination is the bitmap's bounds moved to the point, so it has the same size as the
    // source.
    DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where.x, where.y));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
    if (bitmap == nullptr)
        return;
    DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
    if (bitmap == nullptr || !bitmap->IsValid())
        return;
    // Only the destination is moved by the view's offset; the source stays in the bitmap's own
    // coordinates.
    Paint([&](Painter& painter, BPoint offset) {
        painter.DrawBitmap(*bitmap, pixels_of(source),
                           pixels_of(destination.OffsetByCopy(offset.x, offset.y)), fDrawingMode);
    });
}

void BView::SetFont(const BFont* font, uint32 mask)
{
    if (font == nullptr)
        return;
    // Family and style bring the whole font along, and the old size is put back unless the mask
    // asks for the size too. With a 12 point font set, giving a bold 18 point one for family and
    // style alone results in bold at 12 points. A mask with neither part changes nothing. No
    // redraw is requested here.
    if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
        const float size = fFont.Size();
        fFont = *font;
        if ((mask & B_FONT_SIZE) == 0)
            fFont.SetSize(size);
    } else if ((mask & B_FONT_SIZE) != 0) {
        fFont.SetSize(font->Size());
    }
}

void BView::GetFont(BFont* font) const
{
    if (font != nullptr)
        *font = fFont;
}

void BView::SetFontSize(float size)
{
    fFont.SetSize(size);
}

float BView::StringWidth(const char* text) const
{
    return fFont.StringWidth(text);
}

// Uses the view's font alone, with no target or lock, so text can be measured and laid out before
// the view is in a window.
float BView::StringWidth(const char* text, int32 length) const
{
    return fFont.StringWidth(text, length);
}

void BView::GetFontHeight(font_height* height) const
{
    fFont.GetHeight(height);
}
