// The magnified pixel editor of one cursor plane: one square per cell, optional grid lines, a
// toggling pencil, and on the image plane a picker that moves the hot spot.
#pragma once

#include <optional>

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
    // Paints the cell under the press, then follows the pointer in polls until every button
    // is up, painting each cell it enters; in hot-spot mode a press only moves the hot spot.
    void MouseDown(BPoint where) override;
    // Entering shows the view cursor (once one is set), leaving shows the hand.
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

    // How often the tracking loop reads the pointer, in microseconds.
    static const bigtime_t kPollInterval = 20000;
    // For tests of the tracking loop: called in the window's thread after each poll, with the
    // position read (in the view's coordinates) and the buttons held. Normal runs leave it null.
    static void (*sPollObserver)(BitmapEditView* view, BPoint where, uint32 buttons);

private:
    void PaintCell(const long& row, const long& column);

    BitRegion* fPlane;
    GColor fDrawingColor;
    GColor fAlternateColor;
    rgb_color fGridColor;
    rgb_color fCenterGridColor;
    bool fUndoIfSameColor;
    bool fEditHotSpot;
    std::optional<CursorBlock> fViewCursor;
};
