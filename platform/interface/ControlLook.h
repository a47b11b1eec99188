// The one look of every control the layer draws: its colours and the bevels and faces that
// buttons, check boxes, entries, scroll bars, menus, lists and alerts share.
#pragma once

#include "platform/support/BRect.h"
#include "platform/support/rgb_color.h"

class BView;

namespace control_look {

// Panels (windows, dialogs, boxes) and the raised face of buttons and knobs.
const rgb_color kPanel = {216, 216, 216, 255};
const rgb_color kFace = {236, 236, 236, 255};
const rgb_color kPressedFace = {184, 184, 184, 255};
// The outline of a control, and the light and dark sides of a bevel.
const rgb_color kEdge = {112, 112, 112, 255};
const rgb_color kLight = {255, 255, 255, 255};
const rgb_color kShadow = {160, 160, 160, 255};
// Text, on panels and in fields; greyed text of what is disabled.
const rgb_color kText = {0, 0, 0, 255};
const rgb_color kDisabledText = {150, 150, 150, 255};
// The inside of a field (text, list) and its disabled form.
const rgb_color kField = {255, 255, 255, 255};
const rgb_color kDisabledField = {232, 232, 232, 255};
// A selected row, a highlighted menu item, selected text: white text on the focus blue.
const rgb_color kSelection = {0, 96, 200, 255};
const rgb_color kSelectedText = {255, 255, 255, 255};
// Selected text or a selected row in a window that is not active.
const rgb_color kInactiveSelection = {200, 200, 200, 255};
// The dark ring of the default button.
const rgb_color kDefaultRing = {64, 64, 64, 255};
// The background of menus and the menu bar.
const rgb_color kMenu = {232, 232, 232, 255};

// A raised face: filled with face, outlined in the edge colour, lit on its top and left.
void DrawRaised(BView* view, BRect rect, const rgb_color& face);
// A sunken frame (fields, lists, scroll views): shadow on the top and left, light on the bottom
// and right, the rectangle's own edge pixels only.
void DrawSunken(BView* view, BRect rect);

} // namespace control_look
