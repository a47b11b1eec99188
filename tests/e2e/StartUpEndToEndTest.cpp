// What the real program finds as it starts. Its display: X11 only, through XWayland on a
// Wayland desktop. On a Wayland display alone (weston's headless compositor) it ends saying that
// it needs X11 or XWayland, never crashing; with DISPLAY set it runs on X11 whatever
// SDL_VIDEODRIVER asks, saying so once; a display that cannot be opened is named with the
// reason. Its fonts: when fontconfig finds none, it says what fontconfig answered and shows its
// text in a font found in the usual folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

extern char** environ;

namespace {

using namespace e2e_test;

const std::chrono::seconds kDeadline(30);

// This process's environment without anything that names a display or a runtime folder, with
// the entries given ("NAME=value") in their place.
std::vector<std::string> environment_with(const std::vector<std::string>& entries)
{
    const char* dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR=",
                             "DBUS_SESSION_BUS_ADDRESS="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; entry++) {
        bool keep = true;
        for (const char* name : dropped)
            keep = keep && std::strncmp(*entry, name, std::strlen(name)) != 0;
        if (keep)
            environment.push_back(*entry);
    }
    // No session bus: libdbus under SDL must not start one.
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus");
    environment.insert(environment.end(), entries.begin(), entries.end());
    return environment;
}

// Starts the program with its standard output and error going to the file at log.
pid_t spawn_logged(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& log)
{
    std::vector<std::string> strings = arguments;
    std::vector<char*> argv;
    for (std::string& each : strings)
        argv.push_back(&each[0]);
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = environment;
    std::vector<char*> envp;
    for (std::string& each : envStrings)
        envp.push_back(&each[0]);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

size_t count_of(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// Weston's headless compositor on a runtime folder of its own: a Wayland display with no
// XWayland.
class HeadlessWeston
{
public:
    static constexpr const char* kSocket = "wayland-tallis-test";

    HeadlessWeston()
    {
        chmod(fRuntime.Path().c_str(), 0700);
        fPid = spawn_logged({"weston", "--backend=headless-backend.so",
                             std::string("--socket=") + kSocket, "--idle-time=0", "--no-config"},
                            environment_with({"XDG_RUNTIME_DIR=" + fRuntime.Path()}), LogPath());
    }

    ~HeadlessWeston()
    {
        if (fPid > 0)
            XServer::EndProgram(fPid);
    }

    // Waits until the compositor takes clients; false, with its log, when it never does.
    bool Start(std::string* why)
    {
        if (fPid <= 0) {
            *why = "weston could not be started (is Debian's weston package installed?)";
            return false;
        }
        const std::string socket = fRuntime.Join(kSocket);
        const bool listening = WaitFor(
            [&] {
                struct stat info;
                int status = 0;
                if (waitpid(fPid, &status, WNOHANG) == fPid) {
                    fPid = -1;
                    return true;
                }
                return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
            },
            kDeadline);
        if (!listening || fPid <= 0) {
            *why = "weston did not start: " + TempFolder::ReadFile(LogPath());
            return false;
        }
        return true;
    }

    const std::string& RuntimeDirectory() const { return fRuntime.Path(); }

private:
    std::string LogPath() const { return fRuntime.Join("weston.log"); }

    TempFolder fRuntime;
    pid_t fPid = -1;
};

// Runs the program to its end and gives its wait status and what it printed.
bool run_to_end(const std::vector<std::string>& environment, const std::string& log, int& status)
{
    const pid_t program = spawn_logged({TALLIS_PROGRAM}, environment, log);
    if (program <= 0)
        return false;
    ProgramGuard guard(program);
    if (!XServer::WaitForExit(program, 30, status))
        return false;
    guard.Reaped();
    return true;
}

TEST(DisplayChoiceEndToEnd, OnAWaylandDisplayAloneTheProgramSaysItNeedsX11)
{
    HeadlessWeston weston;
    std::string why;
    ASSERT_TRUE(weston.Start(&why)) << why;
    // A Wayland desktop's own setting for SDL, or none: neither may crash the program.
    for (const char* driver : {"", "wayland"}) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + driver);
        TempFolder output;
        std::vector<std::string> entries = {"XDG_RUNTIME_DIR=" + weston.RuntimeDirectory(),
                                            std::string("WAYLAND_DISPLAY=") +
                                                HeadlessWeston::kSocket};
        if (*driver != '\0')
            entries.push_back(std::string("SDL_VIDEODRIVER=") + driver);
        int status = 0;
        ASSERT_TRUE(run_to_end(environment_with(entries), output.Join("log"), status));
        const std::string printed = TempFolder::ReadFile(output.Join("log"));
        ASSERT_TRUE(WIFEXITED(status))
            << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
            << printed;
        EXPECT_NE(0, WEXITSTATUS(status));
        EXPECT_NE(std::string::npos, printed.find("needs X11 or XWayland")) << printed;
        EXPECT_NE(std::string::npos, printed.find(HeadlessWeston::kSocket)) << printed;
    }
}

TEST(DisplayChoiceEndToEnd, WithDisplaySetItRunsOnX11WhateverSdlIsAskedFor)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder output;
    std::vector<std::string> environment = server.Environment();
    environment.push_back("SDL_VIDEODRIVER=wayland");
    environment.push_back("WAYLAND_DISPLAY=wayland-0");
    const pid_t program = spawn_logged({TALLIS_PROGRAM}, environment, output.Join("log"));
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);

    ShownWindow document;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", document))
        << TempFolder::ReadFile(output.Join("log"));
    ASSERT_TRUE(server.CloseWindow(document.xid));
    int status = -1;
    ASSERT_TRUE(XServer::WaitForExit(program, 30, status));
    guard.Reaped();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string printed = TempFolder::ReadFile(output.Join("log"));
    EXPECT_EQ(1u, count_of(printed, "SDL_VIDEODRIVER=wayland is not used")) << printed;
    EXPECT_NE(std::string::npos,
              printed.find("runs on X11, on the display \"" + server.DisplayName() + "\""))
        << printed;
}

// A display number that no X server of this machine holds.
std::string free_display_name()
{
    for (int number = 4000 + int(getpid() % 1000);; number++) {
        struct stat info;
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (stat(lock.c_str(), &info) != 0 && stat(socket.c_str(), &info) != 0)
            return ":" + std::to_string(number);
    }
}

TEST(DisplayChoiceEndToEnd, ADisplayThatCannotBeOpenedIsNamedWithTheReason)
{
    const std::string absent = free_display_name();
    struct Case
    {
        const char* what;
        std::vector<std::string> entries;
        std::string expected;
    };
    const Case cases[] = {
        {"no X server there",
         {"DISPLAY=" + absent},
         "cannot open the display: the X display \"" + absent + "\" could not be opened ("},
        {"no X server there, SDL asked for Wayland",
         {"DISPLAY=" + absent, "SDL_VIDEODRIVER=wayland"},
         "the X display \"" + absent + "\" could not be opened ("},
        {"no display at all", {}, "needs X11 or XWayland, and DISPLAY names no X display"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        TempFolder output;
        TempFolder runtime;
        std::vector<std::string> entries = each.entries;
        entries.push_back("XDG_RUNTIME_DIR=" + runtime.Path());
        int status = 0;
        ASSERT_TRUE(run_to_end(environment_with(entries), output.Join("log"), status));
        const std::string printed = TempFolder::ReadFile(output.Join("log"));
        ASSERT_TRUE(WIFEXITED(status)) << printed;
        EXPECT_EQ(1, WEXITSTATUS(status));
        EXPECT_NE(std::string::npos, printed.find(each.expected)) << printed;
        EXPECT_EQ(std::string::npos, printed.find("neither DISPLAY nor WAYLAND_DISPLAY"))
            << printed;
    }
}

// How many pixels of the window's content, in the rectangle, are nearly black: text.
int dark_pixels(XServer& server, const ShownWindow& window, int left, int top, int right,
                int bottom)
{
    int dark = 0;
    for (int y = top; y <= bottom; y++) {
        for (int x = left; x <= right; x++) {
            uint32 rgb = 0xffffff;
            if (server.RootPixel(window.x + x, window.y + y, rgb) && ((rgb >> 16) & 0xff) < 0x60 &&
                ((rgb >> 8) & 0xff) < 0x60 && (rgb & 0xff) < 0x60) {
                dark++;
            }
        }
    }
    return dark;
}

TEST(FontFallbackEndToEnd, WithoutFontsFromFontconfigTheTextStillShowsAndTheUserIsTold)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder scratch;
    // A configuration that names no font folder at all.
    TempFolder::WriteFile(scratch.Join("fonts.conf"),
                          "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                          "<fontconfig></fontconfig>\n");
    std::vector<std::string> environment = server.Environment();
    environment.push_back("FONTCONFIG_FILE=" + scratch.Join("fonts.conf"));
    environment.push_back("XDG_CACHE_HOME=" + scratch.Join("cache"));
    const std::string log = scratch.Join("log");
    const pid_t program = spawn_logged({TALLIS_PROGRAM}, environment, log);
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);

    ShownWindow document;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", document)) << TempFolder::ReadFile(log);
    // The menu bar's titles, right of the application's icon: "File", "Edit", "Cursor".
    EXPECT_TRUE(
        WaitFor([&] { return dark_pixels(server, document, 30, 2, 160, 16) > 20; }, kDeadline))
        << dark_pixels(server, document, 30, 2, 160, 16);
    const std::string printed = TempFolder::ReadFile(log);
    EXPECT_NE(std::string::npos,
              printed.find("warning: fontconfig answered no font file for \"DejaVu Sans\" or "
                           "\"sans-serif\", knowing 0 fonts with FONTCONFIG_FILE=" +
                           scratch.Join("fonts.conf")))
        << printed;
    EXPECT_NE(std::string::npos, printed.find("; text is shown in /")) << printed;

    ASSERT_TRUE(server.CloseWindow(document.xid));
    int status = -1;
    ASSERT_TRUE(XServer::WaitForExit(program, 30, status));
    guard.Reaped();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
