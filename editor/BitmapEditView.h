// The magnified pixel editor of one cursor plane: one square per cell, optional grid lines,
// strokes of its tool (the pencil unless another is set), and on the image plane a picker that
// moves the hot spot.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "editor/EditTool.h"
#include "model/CellLine.h"

#include "model/BitRegion.h"
#include "model/CursorBlock.h"
#include "model/GColor.h"
#include "platform/interface/BView.h"

class BitmapEditView : public BView
{
public:
    BitmapEditView(BRect frame, const char* name, const signed char& cellSize, const long& width,
                   const long& height);
    ~BitmapEditView() override;

    void Draw(BRect update) override;
    // A press starts a stroke of the tool and takes the pointer until the last button is up;
    // in hot-spot mode a press only moves the hot spot.
    void MouseDown(BPoint where) override;
    // The stroke ends with the last button.
    void MouseUp(BPoint where) override;
    // During a stroke each move goes to the tool as it arrives. Entering shows the view cursor
    // (once one is set), leaving shows the hand.
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

    // None of these redraws: callers invalidate afterwards.
    BitmapEditView& operator=(const BitRegion& plane);
    void SetFromCells(const BitRegion& plane);
    void Clear();

    void UndoIfSameColor(const bool& on) { fUndoIfSameColor = on; }
    void ShowGrid(const bool& on) { fPlane->ShowGrid(on); }
    void IsCursor(const bool& on) { fPlane->IsCursor(on); }
    // Hot-spot mode is for the plane that has a hot spot (the image); the mask stays painting.
    void EditHotSpot(const bool& on);
    bool IsEditingHotSpot() const { return fEditHotSpot; }
    // The pointer shape shown while the pointer is over the view (a copy of the block); a
    // pointer that is over the view already takes it at once.
    void SetCurrentCursor(const CursorBlock& block);

    short FillCursorHeader(unsigned char* block) const;
    short FillCursor(const short& offset, unsigned char* block) const;

    const BitRegion& Plane() const { return *fPlane; }

    // The tool whose strokes the view makes; null gives the pencil back. A stroke under way
    // ends first, as if its button came up where the pointer last was.
    void SetTool(std::unique_ptr<EditTool> tool);
    EditTool& Tool() const { return *fTool; }
    // Called in the window's thread after a stroke or a hot-spot move that changed the plane,
    // with the name of the step: the window records it in its history.
    void SetChangeHook(std::function<void(const char* label)> hook) { fChangeHook = hook; }
    bool IsStroking() const { return fStroking; }
    // Ends a stroke under way as if its button came up where the pointer is now (the window
    // undoes, or the tool changes, in the middle of a stroke).
    void FinishStroke();

    // For tools, during a stroke. The cell of a point in the view's coordinates, inside the
    // plane or not; whether a cell lies inside the plane.
    GridCell CellOf(BPoint where) const;
    bool HasCell(const GridCell& cell) const;
    // Gives a cell of the plane the colour and draws it at once; a cell outside the plane, or
    // one that has the colour already, is left alone.
    void PaintCell(const GridCell& cell, const GColor& color);
    // Gives the plane the cells of another of its shape and draws those that changed at once:
    // a tool that shows a shape while it is dragged puts back PlaneAtPress before each.
    void SetCells(const BitRegion& cells);
    // The plane as it was when the stroke started.
    const BitRegion& PlaneAtPress() const { return *fPlaneAtPress; }
    const GColor& DrawingColor() const { return fDrawingColor; }
    const GColor& AlternateColor() const { return fAlternateColor; }
    // The toggle flag: painting a cell of the drawing colour gives the alternate colour.
    bool IsToggling() const { return fUndoIfSameColor; }

    // For tests and benchmarks of strokes: called in the window's thread after the view has
    // handled each pointer event of a stroke (press, move and release), with its position in
    // the view's coordinates. Normal runs leave it null.
    static void (*sStrokeObserver)(BitmapEditView* view, BPoint where);

private:
    void EndStroke(BPoint where);
    void Observe(BPoint where);

    BitRegion* fPlane;
    GColor fDrawingColor;
    GColor fAlternateColor;
    rgb_color fGridColor;
    rgb_color fCenterGridColor;
    bool fUndoIfSameColor;
    bool fEditHotSpot;
    std::optional<CursorBlock> fViewCursor;
    std::unique_ptr<EditTool> fTool;
    std::function<void(const char*)> fChangeHook;
    // While a stroke is under way: the plane at its press, and the cell it last reached.
    bool fStroking;
    std::unique_ptr<BitRegion> fPlaneAtPress;
    GridCell fLastCell;
};
