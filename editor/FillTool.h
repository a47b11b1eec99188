// The flood fill: a click gives the clicked cell and every cell of its colour that it reaches
// through the four neighbours another colour.
#pragma once

#include "editor/EditTool.h"

// The colour is the pencil's for a stroke that starts on the clicked cell: the drawing colour,
// or with the toggle flag set on a cell of the drawing colour the alternate one. A press
// outside the plane fills nothing, and dragging adds nothing.
class FillTool : public EditTool
{
public:
    const char* StepLabel() const override { return "Fill"; }
    void Press(BitmapEditView& view, const GridCell& cell) override;
    void Drag(BitmapEditView&, const GridCell&, const GridCell&) override {}
    void Release(BitmapEditView&, const GridCell&) override {}
};
