// The base of every window of the program: placement at nine places on the screen or around
// another window, bringing a window forward, the help request on Shift+F1, and re-centring
// when the screen changes; with the geometry helpers that layout code uses.
#pragma once

#include "platform/interface/BWindow.h"

class BMessage;
class BView;

class LibWindow : public BWindow
{
public:
    // Nine places, read as a 3 x 3 grid: row (top, middle, bottom) by column (left, centre,
    // right).
    enum ScreenPosition
    {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        Center = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    enum
    {
        // Posted to a window (through a messenger, by a thread that must not lock it) to have
        // it shown and brought to the front by its own thread.
        kPopRequest = 'LPOP',
    };

    LibWindow(BRect frame, const char* title, window_look look, window_feel feel,
              unsigned long flags, unsigned long workspaces);
    ~LibWindow() override;

    // Shift+F1 over a view asks the application for help about it ('help'), then the key is
    // dispatched as usual.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    // The window goes back to the middle of the main screen.
    void ScreenChanged(BRect frame, color_space space) override;

    // Moves the window (never resizing it) to the place on the main screen, or around the
    // reference window and then back onto the screen.
    void SetPosition(const LibWindow::ScreenPosition& where, BWindow* relativeTo);
    // Shows the window if it is hidden and brings it to the front.
    void Pop();

    // A window that has more to say in a help request fills inserts and returns true.
    virtual bool InsertHelpRequest(BView* view, BMessage& inserts);
};

// The rectangle (left, top, left + width, top + height).
BRect LibRect(const float& left, const float& top, const float& width, const float& height);
// The rectangle cut to the main screen: at its left and top edges, 5 inside its right and
// bottom edges.
BRect LibFitInScreen(BRect rect);
// Pop for any window; a null window is ignored.
void LibPopWindow(BWindow* window);
// The gap that spreads count buttons of the width evenly across total, one gap before the
// first and after the last, truncated toward zero.
short LibHorzButtonSpacing(const short& count, const short& width, const short& total);
