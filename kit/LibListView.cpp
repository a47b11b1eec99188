// The reorderable list: the drag loop and what it reports.
#include "kit/LibListView.h"

#include <cstdio>

#include "kit/LibWindow.h"
#include "kit/SlideArrow.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BListItem.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BWindow.h"
#include "platform/kernel/OS.h"

namespace {

// How near the top or bottom edge the pointer scrolls the list, and how often it is read.
const float kScrollMargin = 10;
const bigtime_t kPollInterval = 30000;

} // namespace

LibListView::LibListView(BRect frame, const char* name)
    : BListView(frame, name, B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES,
                B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      fReorderCommand(0), fReorderAllowed(false), fScrollBar(nullptr)
{
}

LibListView::~LibListView() = default;

void LibListView::AllowReorder(const bool& allow, BScrollBar* scrollBar)
{
    fReorderAllowed = allow;
    fScrollBar = scrollBar;
}

void LibListView::SetReorderCommand(const uint32& command)
{
    fReorderCommand = command;
}

void LibListView::ItemReordered(const int32&, const int32&)
{
    fputs("ItemReordered needs to be inherited\n", stderr);
}

bool LibListView::InitiateDrag(BPoint, int32 index, bool wasSelected)
{
    if (!wasSelected || !fReorderAllowed)
        return false;
    BListItem* item = ItemAt(index);
    if (item == nullptr)
        return true;

    // From here on the list keeps the scroll position itself rather than reading it back.
    const float height = Frame().bottom - Frame().top;
    const float width = Frame().right - Frame().left;
    float value = 0;
    float min = 0;
    float max = 0;
    float smallStep = 0;
    float bigStep = 0;
    if (fScrollBar != nullptr) {
        fScrollBar->GetRange(&min, &max);
        fScrollBar->GetSteps(&smallStep, &bigStep);
        value = fScrollBar->Value();
    }

    // The outline sits where the item lies when every item has its height.
    const float h = item->Height();
    BeginRectTracking(LibRect(0, (h + 1) * float(index), item->Width(), h), B_TRACK_WHOLE_RECT);

    BPoint where;
    uint32 buttons = 0;
    bool inside = false;
    do {
        be_app->SetCursor(SlideArrow.Data());
        snooze(kPollInterval);
        GetMouse(&where, &buttons, true);
        if (fScrollBar != nullptr) {
            bool scrolled = false;
            if (where.y > value + height - kScrollMargin && value < max) {
                value += smallStep;
                scrolled = true;
            } else if (where.y < value + kScrollMargin && value > 0) {
                value -= smallStep;
                scrolled = true;
            }
            if (scrolled) {
                fScrollBar->SetValue(value);
                // The window handles no messages during the drag: show the scrolled rows now.
                if (Window() != nullptr)
                    Window()->UpdateIfNeeded();
            }
        }
        inside = value < where.y && where.y < value + height && 2 < where.x && where.x < width;
    } while (buttons != 0 && inside);

    EndRectTracking();
    be_app->SetCursor(B_HAND_CURSOR);

    const int32 to = IndexOf(where);
    if (to >= 0 && to != index && inside) {
        ItemReordered(index, to);
        if (fReorderCommand != 0 && Window() != nullptr)
            Window()->PostMessage(fReorderCommand);
    }
    return true;
}
