// The edit window's row of tool buttons: the drawing tools, of which one is chosen, and the two
// mirror options beside them.
#pragma once

#include "platform/interface/BView.h"

class ToolButton;

// The tools in the order of their buttons; the value goes in the "tool" field of the message
// that chooses one.
enum class DrawingTool : int32
{
    kPencil,
    kLine,
    kRectangle,
    kFilledRectangle,
    kEllipse,
    kFilledEllipse,
    kFill,
};

class ToolBar : public BView
{
public:
    static constexpr int32 kToolCount = 7;
    // Buttons 22 pixels square, two apart, and a wider gap before the mirror options.
    static constexpr float kButtonSize = 22;
    static constexpr float kPitch = 24;
    static constexpr float kGroupGap = 6;
    static constexpr float kWidth = (kToolCount + 2) * kPitch + kGroupGap - 2;

    // Named "tools", its left top at the point in the parent. The buttons send the window's
    // commands (CursorEditWin::kChooseTool with "tool", kMirrorLeftRight, kMirrorTopBottom).
    explicit ToolBar(BPoint leftTop);
    ~ToolBar() override;

    // Shows the chosen tool and the mirror options pressed, and the others not.
    void ShowChoice(const DrawingTool& tool, const bool& mirrorLeftRight,
                    const bool& mirrorTopBottom);

private:
    ToolButton* fTools[kToolCount];
    ToolButton* fMirrorLeftRight;
    ToolButton* fMirrorTopBottom;
};
