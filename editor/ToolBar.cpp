// The edit window's tool buttons.
#include "editor/ToolBar.h"

#include "colors/ColorConstants.h"
#include "editor/CursorEditWin.h"
#include "editor/ToolButton.h"
#include "editor/ToolPicture.h"
#include "platform/app/BMessage.h"

namespace {

// The picture is held by reference, so it must live as long as the table. Binding the reference
// does not read the picture, so it does not matter whether the picture or the table is constructed
// first.
struct ToolButtonInfo
{
    const char* name;
    const ToolPicture& picture;
    const char* tip;
};

// The order must be that of DrawingTool: the index is sent as the "tool" field and compared with
// the chosen tool in ShowChoice. Index 6, for example, is both the last row here and kFill.
const ToolButtonInfo kToolButtons[ToolBar::kToolCount] = {
    {"pencil", kPencilPicture, "Pencil (P)"},
    {"line", kLinePicture, "Line (L)"},
    {"rectangle", kRectanglePicture, "Rectangle (R)"},
    {"filled_rectangle", kFilledRectanglePicture, "Filled Rectangle (Shift+R)"},
    {"ellipse", kEllipsePicture, "Ellipse (E)"},
    {"filled_ellipse", kFilledEllipsePicture, "Filled Ellipse (Shift+E)"},
    {"fill", kFillPicture, "Flood Fill (F)"},
};

// A BRect includes its right and bottom pixels, hence the -1: the second button, at 24, covers 24
// to 45, and the third starts at 48.
BRect ButtonFrame(float left)
{
    return BRect(left, 0, left + ToolBar::kButtonSize - 1, ToolBar::kButtonSize - 1);
}

} // namespace

ToolBar::ToolBar(BPoint leftTop)
    : BView(BRect(leftTop.x, leftTop.y, leftTop.x + kWidth - 1, leftTop.y + kButtonSize - 1),
            "tools", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0)
{
    SetViewColor(lib_nearest_system_color(grey_color));
    for (int32 i = 0; i < kToolCount; i++) {
        BMessage* message = new BMessage(CursorEditWin::kChooseTool);
        message->AddInt32("tool", i);
        fTools[i] = new ToolButton(ButtonFrame(float(i) * kPitch), kToolButtons[i].name,
                                   kToolButtons[i].picture, kToolButtons[i].tip, message);
        AddChild(fTools[i]);
    }
    // With seven tools this is 7 * 24 + 6 = 174. The second mirror button then starts at 198 and
    // ends at 219, the last pixel of the bar's width of 220, so a new button also needs kWidth to
    // grow.
    const float mirrors = float(kToolCount) * kPitch + kGroupGap;
    fMirrorLeftRight =
        new ToolButton(ButtonFrame(mirrors), "mirror_left_right", kMirrorLeftRightPicture,
                       "Mirror Left and Right (M)", new BMessage(CursorEditWin::kMirrorLeftRight));
    AddChild(fMirrorLeftRight);
    fMirrorTopBottom = new ToolButton(ButtonFrame(mirrors + kPitch), "mirror_top_bottom",
                                      kMirrorTopBottomPicture, "Mirror Top and Bottom (Shift+M)",
                                      new BMessage(CursorEditWin::kMirrorTopBottom));
    AddChild(fMirrorTopBottom);
    // Comes last because it sets the value of every button, so all of them must exist.
    ShowChoice(DrawingTool::kPencil, false, false);
}

ToolBar::~ToolBar() = default;

void ToolBar::ShowChoice(const DrawingTool& tool, const bool& mirrorLeftRight,
                         const bool& mirrorTopBottom)
{
    // Turning one tool on turns the others off in the same pass, which keeps a single tool pressed
    // for a value from 0 to 6.
    for (int32 i = 0; i < kToolCount; i++)
        fTools[i]->SetValue(i == int32(tool) ? B_CONTROL_ON : B_CONTROL_OFF);
    fMirrorLeftRight->SetValue(mirrorLeftRight ? B_CONTROL_ON : B_CONTROL_OFF);
    fMirrorTopBottom->SetValue(mirrorTopBottom ? B_CONTROL_ON : B_CONTROL_OFF);
}
