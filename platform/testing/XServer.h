// A private X server (Xvfb, with a small window manager) for end-to-end tests: it runs programs
// and tools on its display and reads back what the display shows.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/support/SupportDefs.h"

class XServer
{
public:
    struct CursorImage
    {
        int width = 0;
        int height = 0;
        int xhot = 0;
        int yhot = 0;
        // 0xAARRGGBB, premultiplied, rows of width pixels.
        std::vector<uint32> argb;
    };

    XServer(int width = 1024, int height = 768, bool windowManager = true);
    // Stops the window manager and the server. Other connections of this process to the
    // display must be closed first: Xlib ends a process whose server goes away under it.
    ~XServer();

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server and waits until it takes clients (and, with a window manager, until the
    // manager runs). A failure says why in error.
    bool Start(std::string* error);

    // ":N".
    const std::string& DisplayName() const { return fDisplayName; }
    // This process's environment with DISPLAY naming this server, for programs spawned on it,
    // and XDG_RUNTIME_DIR naming a folder of this server's own, so one-instance programs of
    // tests that run side by side never find each other.
    std::vector<std::string> Environment() const;
    // That folder (made 0700 by Start, removed with everything in it by the destructor).
    const std::string& RuntimeDirectory() const { return fRuntimeDirectory; }

    // The colour the screen shows at (x, y), 0xRRGGBB.
    bool RootPixel(int x, int y, uint32& rgb);
    // The whole screen, rows of w pixels of 0xRRGGBB.
    bool Screenshot(std::vector<uint32>& rgb, int& w, int& h);
    // Writes what the screen shows of a window whose content lies at (x, y), w by h, with the
    // window manager's frame and nothing around it, as the PNG name in the folder that
    // TALLIS_SCREENSHOT_DIR names.
    // True when it was written, or when that variable names no folder and nothing was asked.
    bool Photograph(int x, int y, int w, int h, const char* name);
    // The pointer's picture as the server shows it.
    bool GetCursorImage(CursorImage& image);

    // Runs a tool (xdotool, import ...) on this display and returns its exit status (-1 when it
    // could not run, or was killed after a long deadline).
    int Run(const std::vector<std::string>& argv);

    // Starts a program on this display (with the extra environment entries, "NAME=value") and
    // returns its process id, or -1. A quiet program's output goes nowhere. The caller ends it
    // with EndProgram or waits for it.
    pid_t Launch(const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnvironment = std::vector<std::string>(),
                 bool quiet = false);
    // Waits until the program has ended (false at the deadline); its wait status goes to status.
    static bool WaitForExit(pid_t pid, double deadlineSeconds, int& status);
    // Ends the program (SIGTERM, then SIGKILL after a deadline) and reaps it.
    static void EndProgram(pid_t pid);
    // Asks the window to close as its close box does (WM_DELETE_WINDOW).
    bool CloseWindow(unsigned long xid);
    // A mapped window whose title is title: its X id and the position (in screen coordinates)
    // and size of its content.
    bool FindWindow(const std::string& title, unsigned long& xid, int& x, int& y, int& w, int& h);
    // A window's property of 32-bit items (such as _MOTIF_WM_HINTS, or WM_STATE); false when it
    // has none. The xid 0 reads the root window's (such as _NET_ACTIVE_WINDOW).
    bool WindowProperty(unsigned long xid, const std::string& name, std::vector<long>& values);
    // The same of the root window (such as the window manager's _NET_CLIENT_LIST_STACKING,
    // bottom first).
    bool RootProperty(const std::string& name, std::vector<long>& values);
    // Replaces the server's resource database (the root window's RESOURCE_MANAGER, which X11
    // programs read as they connect) with the text, lines of "name:\tvalue", as xrdb -load does.
    bool SetResources(const std::string& resources);
    // How many mapped windows have the title.
    int CountWindows(const std::string& title);
    bool WaitForWindow(const std::string& title, double deadlineSeconds, unsigned long& xid, int& x,
                       int& y, int& w, int& h);

private:
    // The connection, whose type only XServer.cpp names.
    struct Connection;

    void Stop();

    int fWidth;
    int fHeight;
    bool fWindowManager;
    pid_t fServer;
    pid_t fManager;
    std::string fDisplayName;
    std::string fLogPath;
    std::string fRuntimeDirectory;
    std::unique_ptr<Connection> fConnection;
};
