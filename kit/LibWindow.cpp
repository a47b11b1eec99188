// Window placement, bringing windows forward, and the help request.
#include "kit/LibWindow.h"

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BView.h"
#include "platform/interface/InterfaceDefs.h"

namespace {

const uint32 kHelpRequest = 'help';
// The key code of F1.
const int32 kF1Key = 2;

} // namespace

LibWindow::LibWindow(BRect frame, const char* title, window_look look, window_feel feel,
                     unsigned long flags, unsigned long workspaces)
    : BWindow(frame, title, look, feel, uint32(flags), uint32(workspaces))
{
}

LibWindow::~LibWindow() {}

void LibWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    // The request ends here: Pop runs in this window's own thread, and the base class never sees
    // the message.
    if (message->what == kPopRequest) {
        Pop();
        return;
    }
    BView* view = nullptr;
    // The view is looked up last, only once Shift and F1 both match. With no view under the
    // pointer no help is asked for.
    if (message->what == B_KEY_DOWN && (message->GetInt32("modifiers", 0) & B_SHIFT_KEY) != 0 &&
        message->GetInt32("key", 0) == kF1Key && (view = LastMouseMovedView()) != nullptr) {
        BMessage help(kHelpRequest);
        help.AddString("window", Name());
        help.AddString("view", view->Name());
        BMessage inserts;
        if (InsertHelpRequest(view, inserts))
            help.AddMessage("inserts", &inserts);
        // Repeated adds under "view" build a list that runs from the view under the pointer out to
        // its topmost parent.
        for (BView* parent = view->Parent(); parent != nullptr; parent = parent->Parent())
            help.AddString("view", parent->Name());
        if (be_app != nullptr)
            be_app->PostMessage(&help);
    }
    BWindow::DispatchMessage(message, target);
}

void LibWindow::ScreenChanged(BRect, color_space)
{
    SetPosition(Center, nullptr);
}

void LibWindow::SetPosition(const LibWindow::ScreenPosition& where, BWindow* relativeTo)
{
    // Row and column index arrays of three below, so a value outside the nine places must stop
    // here.
    if (where < TopLeft || where > BottomRight)
        return;
    const BRect bounds = Bounds();
    const float w = bounds.right - bounds.left;
    const float h = bounds.bottom - bounds.top;
    const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    // Bounds leaves out the title tab, so titled and document windows reserve 30 units above their
    // content.
    const float tab = (Type() == B_TITLED_WINDOW || Type() == B_DOCUMENT_WINDOW) ? 30.0f : 0.0f;
    // MiddleRight is 5, which gives row 1 and column 2.
    const int row = int(where) / 3;
    const int column = int(where) % 3;
    float x;
    float y;

    if (relativeTo == nullptr) {
        const float cx = 0.5f * screen.right;
        const float cy = 0.5f * screen.bottom;
        const float columns[] = {10.0f, cx - w / 2, screen.right - w - 10};
        const float rows[] = {tab, cy - h / 2, screen.bottom - h - 10};
        x = columns[column];
        y = rows[row];
    } else {
        const BRect r = relativeTo->Frame();
        const float rcx = r.left + 0.5f * (r.right - r.left);
        const float rcy = r.top + 0.5f * (r.bottom - r.top);
        const float columns[] = {r.left - w - 20, rcx - w / 2, r.right + 20};
        // The window's own tab counts in the lower row: under a reference ending at 300, a titled
        // window starts at 340 and its tab begins at 310.
        const float rows[] = {r.top - h - tab, rcy - h / 2, r.bottom + tab + 10};
        x = columns[column];
        y = rows[row];
        // Back onto the screen, vertically first.
        if (y < 0)
            y = 25;
        else if (y > screen.bottom - h)
            y = screen.bottom - h - 5;
        // With the screen's right edge at 1023, a window 300 wide placed at 1020 passes the limit
        // of 723 and goes to 718.
        if (x < 0)
            x = 5;
        else if (x > screen.right - w)
            x = screen.right - w - 5;
    }
    MoveTo(BPoint(x, y));
}

void LibWindow::Pop()
{
    LibPopWindow(this);
}

bool LibWindow::InsertHelpRequest(BView*, BMessage&)
{
    return false;
}

BRect LibRect(const float& left, const float& top, const float& width, const float& height)
{
    // BRect edges are inclusive, so a width of 100 from left 10 ends at 110 and covers 101 pixels.
    return BRect(left, top, left + width, top + height);
}

BRect LibFitInScreen(BRect rect)
{
    const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    if (screen.left > rect.left)
        rect.left = screen.left;
    // Only an edge that lies beyond the screen moves: with the screen ending at 1023, 1023 stays
    // and 1030 becomes 1018.
    if (screen.right < rect.right)
        rect.right = screen.right - 5;
    if (screen.top > rect.top)
        rect.top = screen.top;
    if (screen.bottom < rect.bottom)
        rect.bottom = screen.bottom - 5;
    return rect;
}

void LibPopWindow(BWindow* window)
{
    // A failed lock returns before anything is touched; a successful one is paired with the Unlock
    // at the end.
    if (window == nullptr || !window->Lock())
        return;
    if (window->IsHidden())
        window->Show();
    // Always activated: being first in the application's order is not having the focus. A
    // floating window goes before its document whenever the document is activated, even while
    // the user has it minimised, and the desktop may have given the focus elsewhere since.
    window->Activate(true);
    window->Unlock();
}

// Three buttons of 80 in 300 leave gaps of (300 - 240) / 4 = 15. Buttons too wide for the total
// can give a negative gap: four of 80 give -20 / 5 = -4.
short LibHorzButtonSpacing(const short& count, const short& width, const short& total)
{
    // C++ division truncates toward zero, as the gap must.
    return short((int(total) - int(count) * int(width)) / (int(count) + 1));
}
