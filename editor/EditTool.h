// What a press, drag and release in a pixel editor do to its plane: the pencil, and every
// drawing tool that takes its place.
#pragma once

#include "model/CellLine.h"

class BitmapEditView;

// A stroke is one press, the pointer's moves while a button is held, and the release. The view
// calls its tool in the window's thread as each event arrives, with the pointer's cell (which
// may lie outside the plane: the last grid line, or beyond the view while the view holds the
// pointer), and draws what the tool paints at once. Once the stroke ends, a plane that differs
// from the one at the press makes one step of the window's history, named by StepLabel.
class EditTool
{
public:
    virtual ~EditTool() = default;

    // The name of the step that a stroke of the tool makes ("Draw", "Line" ...).
    virtual const char* StepLabel() const = 0;
    // The press, on the cell under the pointer.
    virtual void Press(BitmapEditView& view, const GridCell& cell) = 0;
    // The pointer went from one cell to another with a button held; moves within a cell are
    // not reported. Between two events the pointer may have crossed many cells.
    virtual void Drag(BitmapEditView& view, const GridCell& from, const GridCell& to) = 0;
    // The last button came up over the cell.
    virtual void Release(BitmapEditView& view, const GridCell& cell) = 0;
};
