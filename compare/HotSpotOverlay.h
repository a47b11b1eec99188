// The cursors of a comparison drawn over each other, magnified and aligned at their hot spots,
// each in its own translucent colour, with the common hot spot marked.
#pragma once

#include <vector>

#include "compare/ComparedCursor.h"
#include "platform/interface/BView.h"

// The grid is the smallest that holds every cursor of the comparison, the hidden ones too, so
// that showing or hiding one never moves the others; its cells are as large as the view allows
// (16 pixels at most). A cell shows the blend of the shown cursors that are opaque there, over
// white: a black cell of a cursor in its colour at a little over half strength, a white one
// faintly, so that each cursor's outline stays apart from its body.
class HotSpotOverlay : public BView
{
public:
    static constexpr int32 kLargestCell = 16;

    HotSpotOverlay(BRect frame, const std::vector<ComparedCursor>& cursors);
    ~HotSpotOverlay() override;

    void Draw(BRect update) override;

    // Blends the cells again from the cursors' colours and shown flags, and draws them.
    void CursorsChanged();

    int32 CellSize() const { return fCell; }
    // The view rectangle of the cell at column and row from the common hot spot (negative: left
    // of it, above it).
    BRect CellFrame(const int32& column, const int32& row) const;

private:
    void Compose();

    const std::vector<ComparedCursor>& fCursors;
    // The grid's extent in cells from the hot spot: columns fLeft to fRight, rows fTop to
    // fBottom (fLeft and fTop zero or negative).
    int32 fLeft, fTop, fRight, fBottom;
    int32 fCell;
    BPoint fOrigin;
    std::vector<rgb_color> fCells;
};
