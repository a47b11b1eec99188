// Windows that the user minimised come back when the program brings them forward, on a real
// display under a real window manager: Ctrl+K again in the document window restores the
// minimised edit window, "About Tallis..." again the minimised about box, and "Animate..." again
// the minimised Animate dialog, each shown and focused as before. The window manager keeps the
// state in WM_STATE (1 Normal, 3 Iconic).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "TallisConfig.h"
#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"

namespace {

using namespace e2e_test;

const double kDeadlineSeconds = 30;
const long kNormalState = 1;
const long kIconicState = 3;
// A point of the first row of a document window's list (the list's left and top in the window,
// below the menu bar and its line, and 8 into the row).
const int kFirstRowX = 60;
const int kFirstRowY = 18 + 1 + 20 + 8;

long WindowState(XServer& server, unsigned long xid)
{
    std::vector<long> state;
    if (!server.WindowProperty(xid, "WM_STATE", state) || state.empty())
        return 0;
    return state[0];
}

// Waits until the window manager shows the window in the state, and (for the normal state)
// until the window is mapped again under its title.
bool WaitForState(XServer& server, const std::string& title, unsigned long xid, long expected)
{
    return WaitFor(
        [&] {
            if (WindowState(server, xid) != expected)
                return false;
            ShownWindow shown;
            const bool mapped =
                server.FindWindow(title, shown.xid, shown.x, shown.y, shown.w, shown.h);
            return expected == kNormalState ? mapped && shown.xid == xid : !mapped;
        },
        std::chrono::seconds(int(kDeadlineSeconds)));
}

// The window that has the keyboard focus as the window manager reports it, or 0.
unsigned long ActiveWindow(XServer& server)
{
    std::vector<long> active;
    if (!server.WindowProperty(0, "_NET_ACTIVE_WINDOW", active) || active.empty())
        return 0;
    return static_cast<unsigned long>(active[0]);
}

bool HasFocus(XServer& server, unsigned long xid)
{
    return ActiveWindow(server) == xid;
}

// Which window has the focus instead, for a failure's message: one of the named ones (with its
// state), or its id.
std::string FocusHolder(XServer& server,
                        const std::vector<std::pair<std::string, unsigned long>>& named)
{
    const unsigned long active = ActiveWindow(server);
    for (const auto& window : named) {
        if (window.second == active)
            return window.first + " (WM_STATE " + std::to_string(WindowState(server, active)) + ")";
    }
    return "window " + std::to_string(active);
}

// Minimises the window as the window manager's button does, and waits until it is an icon.
void Minimise(XServer& server, const std::string& title, const ShownWindow& window)
{
    ASSERT_EQ(0, server.Run({"xdotool", "windowminimize", "--sync", std::to_string(window.xid)}));
    ASSERT_TRUE(WaitForState(server, title, window.xid, kIconicState))
        << title << ": WM_STATE " << WindowState(server, window.xid);
}

TEST(MinimisedWindowEndToEnd, BringingAMinimisedWindowForwardRestoresIt)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder home;
    const pid_t program = server.Launch({TALLIS_PROGRAM}, {"HOME=" + home.Path()});
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);

    ShownWindow document;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", document));

    // The edit window: Ctrl+K opens it, and Ctrl+K again brings it back from the icon.
    ASSERT_EQ(0, PressIn(server, document, "ctrl+k"));
    ShownWindow editor;
    ASSERT_TRUE(WaitForWindow(server, "Edit Cursor", editor));
    ASSERT_TRUE(WaitForState(server, "Edit Cursor", editor.xid, kNormalState));
    Minimise(server, "Edit Cursor", editor);
    ASSERT_EQ(0, PressIn(server, document, "ctrl+k"));
    EXPECT_TRUE(WaitForState(server, "Edit Cursor", editor.xid, kNormalState))
        << "WM_STATE " << WindowState(server, editor.xid);
    EXPECT_TRUE(WaitFor([&] { return HasFocus(server, editor.xid); },
                        std::chrono::seconds(int(kDeadlineSeconds))))
        << "the focus is on "
        << FocusHolder(server, {{"the document", document.xid}, {"the edit window", editor.xid}});
    // At its old place, once the window manager's animation of the restore has ended.
    ShownWindow restored;
    EXPECT_TRUE(WaitFor(
        [&] {
            return server.FindWindow("Edit Cursor", restored.xid, restored.x, restored.y,
                                     restored.w, restored.h) &&
                   restored.x == editor.x && restored.y == editor.y;
        },
        std::chrono::seconds(int(kDeadlineSeconds))))
        << restored.x << "," << restored.y;
    EXPECT_EQ(1, server.CountWindows("Edit Cursor"));

    // The about box, from the application-icon menu, the same way.
    ASSERT_EQ(0, ChooseFromIconMenu(server, document, 0));
    const std::string aboutTitle = "About " TALLIS_APP_NAME;
    ShownWindow about;
    ASSERT_TRUE(WaitForWindow(server, aboutTitle, about));
    ASSERT_TRUE(WaitForState(server, aboutTitle, about.xid, kNormalState));
    Minimise(server, aboutTitle, about);
    ASSERT_EQ(0, ChooseFromIconMenu(server, document, 0));
    EXPECT_TRUE(WaitForState(server, aboutTitle, about.xid, kNormalState))
        << "WM_STATE " << WindowState(server, about.xid);
    EXPECT_TRUE(WaitFor([&] { return HasFocus(server, about.xid); },
                        std::chrono::seconds(int(kDeadlineSeconds))))
        << "the focus is on "
        << FocusHolder(server, {{"the document", document.xid}, {"the about box", about.xid}});
    EXPECT_EQ(1, server.CountWindows(aboutTitle));

    ASSERT_TRUE(server.CloseWindow(about.xid));
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, aboutTitle); },
                        std::chrono::seconds(int(kDeadlineSeconds))));

    // The Animate dialog of a document that holds two cursors: closing the edit window adds
    // "Cursor1", a second round of Ctrl+K adds "Cursor2", a click on the first row selects it,
    // and "Animate..." (the Cursor menu's entry after Create..., Edit..., Delete and a
    // separator) opens the dialog, then restores it.
    ASSERT_TRUE(server.CloseWindow(editor.xid));
    ASSERT_TRUE(WaitFor([&] { return IsGone(server, "Edit Cursor"); },
                        std::chrono::seconds(int(kDeadlineSeconds))));
    ASSERT_EQ(0, PressIn(server, document, "ctrl+k"));
    ASSERT_TRUE(WaitForWindow(server, "Edit Cursor", editor));
    ASSERT_TRUE(server.CloseWindow(editor.xid));
    ASSERT_TRUE(WaitFor([&] { return IsGone(server, "Edit Cursor"); },
                        std::chrono::seconds(int(kDeadlineSeconds))));
    ASSERT_EQ(0, ClickIn(server, document, kFirstRowX, kFirstRowY));
    const auto chooseAnimate = [&] {
        ASSERT_EQ(0, PressIn(server, document, "F10"));
        ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "30", "Right", "Right", "Right"}));
        ShownWindow cursorMenu;
        ASSERT_TRUE(WaitForWindow(server, "Cursor", cursorMenu));
        ASSERT_EQ(
            0, server.Run({"xdotool", "key", "--delay", "30", "Down", "Down", "Down", "Return"}));
    };
    chooseAnimate();
    ShownWindow dialog;
    ASSERT_TRUE(WaitForWindow(server, "Animate", dialog));
    ASSERT_TRUE(WaitForState(server, "Animate", dialog.xid, kNormalState));
    Minimise(server, "Animate", dialog);
    chooseAnimate();
    EXPECT_TRUE(WaitForState(server, "Animate", dialog.xid, kNormalState))
        << "WM_STATE " << WindowState(server, dialog.xid);
    EXPECT_TRUE(WaitFor([&] { return HasFocus(server, dialog.xid); },
                        std::chrono::seconds(int(kDeadlineSeconds))))
        << "the focus is on "
        << FocusHolder(server, {{"the document", document.xid}, {"the dialog", dialog.xid}});
    EXPECT_EQ(1, server.CountWindows("Animate"));
}

} // namespace
