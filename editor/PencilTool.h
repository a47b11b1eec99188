// The pixel editor's pencil: a stroke paints every cell it crosses in one colour, decided
// where it starts.
#pragma once

#include "editor/EditTool.h"
#include "model/GColor.h"

// With the view's toggle flag set, a stroke that starts on a cell of the drawing colour paints
// the alternate colour, any other stroke the drawing colour; each cell crossed takes that
// colour once, so crossing it again changes nothing. The cells between two pointer positions
// are those of the straight line between them, however fast the pointer moved.
class PencilTool : public EditTool
{
public:
    const char* StepLabel() const override { return "Draw"; }
    void Press(BitmapEditView& view, const GridCell& cell) override;
    void Drag(BitmapEditView& view, const GridCell& from, const GridCell& to) override;
    void Release(BitmapEditView&, const GridCell&) override {}

private:
    GColor fColor;
};
