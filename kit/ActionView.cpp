// The action strip: where each button goes, and the engraved line towards the content.
#include "kit/ActionView.h"

#include <cstring>

#include "colors/ColorConstants.h"
#include "kit/LibWindow.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"

// Lays out a row or column of buttons whose count and width are fixed when the strip is built.
// CreateButton turns an index into a place and adds the button as a child; SetLabel and
// MakeDefault later look among those children, by view name and by child position. The buttons
// therefore have to be created in index order, and before MakeDefault is called, for the default
// to be the last one.
ActionView::ActionView(BRect frame, const char* name, const short& count, const short& width,
                       orientation direction)
    : BView(frame, name, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW), fCount(int8(count & 0xff)),
      fOrientation(direction), fButtonWidth(int8(width & 0xff))
{
}

ActionView::~ActionView() {}

void ActionView::AttachedToWindow()
{
    SetViewColor(lib_nearest_system_color(grey_color));
    BView::AttachedToWindow();
}

void ActionView::Draw(BRect update)
{
    const BRect r = Bounds();
    // The count has to match the two lines that either branch adds.
    BeginLineArray(2);
    if (fOrientation == B_HORIZONTAL) {
        AddLine(BPoint(0, 0), BPoint(r.right, 0), lib_nearest_system_color(dark_grey_color));
        AddLine(BPoint(0, 1), BPoint(r.right, 1), lib_nearest_system_color(light_grey_color));
    } else {
        AddLine(BPoint(0, 0), BPoint(0, r.bottom), lib_nearest_system_color(dark_grey_color));
        AddLine(BPoint(1, 0), BPoint(1, r.bottom), lib_nearest_system_color(light_grey_color));
    }
    EndLineArray();
    BView::Draw(update);
}

void ActionView::CreateButton(const short& index, const char* name, const char* label,
                              const unsigned long& command)
{
    const float width = fButtonWidth;
    BRect place;
    if (fOrientation == B_VERTICAL) {
        // Tops are 35 units apart, starting at 10: index 2 lies at 35 * 2 + 10 = 80.
        place = LibRect(10, 35.0f * index + 10, width, 20);
    } else {
        // The strip lies at its window's left edge, so its right coordinate is its width.
        const short gap = LibHorzButtonSpacing(fCount, fButtonWidth, short(Frame().right));
        // One gap comes before each button: with a gap of 20 and a width of 80, index 2 starts at
        // 20 * 3 + 80 * 2 = 220.
        place = LibRect(float(gap) * float(index + 1) + width * float(index), 10, width, 20);
    }
    BButton* button = new BButton(place, name, label, new BMessage(uint32(command)),
                                  B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    button->SetFontSize(12);
    AddChild(button);
}

void ActionView::SetLabel(const char* name, const char* label)
{
    for (int32 i = 0; i < CountChildren(); i++) {
        BView* child = ChildAt(i);
        if (name != nullptr && strcmp(child->Name(), name) == 0) {
            if (BButton* button = dynamic_cast<BButton*>(child))
                button->SetLabel(label);
            // The search ends at the first child with the name, even when that child is no button.
            return;
        }
    }
}

void ActionView::MakeDefault()
{
    // With a count of 3 and only two children so far, nothing becomes the default.
    if (fCount <= 0 || fCount > CountChildren())
        return;
    if (BButton* button = dynamic_cast<BButton*>(ChildAt(fCount - 1)))
        button->MakeDefault(true);
}
