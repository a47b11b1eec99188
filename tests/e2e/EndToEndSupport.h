// Shared pieces of the end-to-end tests: the program's lifetime, windows on the X display found
// by title, and keys pressed into a window through the window manager.
#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/testing/XServer.h"

namespace e2e_test {

inline bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Ends the program when the test stops before the program has ended by itself.
class ProgramGuard
{
public:
    explicit ProgramGuard(pid_t pid) : fPid(pid) {}
    ~ProgramGuard()
    {
        if (fPid > 0)
            XServer::EndProgram(fPid);
    }
    ProgramGuard(const ProgramGuard&) = delete;
    ProgramGuard& operator=(const ProgramGuard&) = delete;
    void Reaped() { fPid = -1; }

private:
    pid_t fPid;
};

// A mapped window: its X id, and the place (on the screen) and size of its content.
struct ShownWindow
{
    unsigned long xid = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

inline bool WaitForWindow(XServer& server, const std::string& title, ShownWindow& window)
{
    return server.WaitForWindow(title, 30, window.xid, window.x, window.y, window.w, window.h);
}

inline bool IsGone(XServer& server, const std::string& title)
{
    ShownWindow window;
    return !server.FindWindow(title, window.xid, window.x, window.y, window.w, window.h);
}

// Gives the window the keyboard focus through the window manager, then presses the keys.
inline int PressIn(XServer& server, const ShownWindow& window, const std::string& keys)
{
    const int activated =
        server.Run({"xdotool", "windowactivate", "--sync", std::to_string(window.xid)});
    if (activated != 0)
        return activated;
    return server.Run({"xdotool", "key", "--clearmodifiers", keys});
}

} // namespace e2e_test
