// Shared pieces of the about, system and help tests: an application that counts the boxes'
// closing words, a stand-in for the browser, and colours read off the screen.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "framework/DocApp.h"
#include "platform/app/BMessage.h"
#include "platform/app/BRoster.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/testing/AppRunner.h"
#include "tests/document/TempFolder.h"

namespace about_test {

// The document application with no document windows of its own, counting the words of the
// about box and the system window that they close.
class CountingApp : public DocApp
{
public:
    explicit CountingApp(const char* name = "Tallis")
        : DocApp("application/x-vnd.tallis-about-test", name, "29 December 1998")
    {
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kAboutClosed)
            aboutClosed++;
        else if (message->what == kSystemClosed)
            systemClosed++;
        DocApp::MessageReceived(message);
    }

    std::atomic<int> aboutClosed{0};
    std::atomic<int> systemClosed{0};
};

inline CountingApp* Counting(const AppRunner& runner)
{
    return static_cast<CountingApp*>(runner.App());
}

// Stands in for the desktop's opener while it exists: every address that would have been
// opened is kept, in order.
class BrowserRecorder
{
public:
    BrowserRecorder()
    {
        BRoster::SetAddressOpener([this](const char* address) {
            std::lock_guard<std::mutex> guard(fLock);
            fAddresses.push_back(address);
            return status_t(B_OK);
        });
    }
    ~BrowserRecorder() { BRoster::SetAddressOpener(nullptr); }
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    std::vector<std::string> Addresses() const
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fAddresses;
    }

private:
    mutable std::mutex fLock;
    std::vector<std::string> fAddresses;
};

// While it exists, PATH is one folder that holds a stand-in xdg-open ending with the status,
// or no xdg-open at all for a negative status. Made before the application's threads start and
// gone after they have ended, since the environment is the whole process's.
class OpenerOnPath
{
public:
    explicit OpenerOnPath(int status)
    {
        if (status >= 0) {
            const std::string opener = fFolder.Join("xdg-open");
            TempFolder::WriteFile(opener, "#!/bin/sh\nexit " + std::to_string(status) + "\n");
            chmod(opener.c_str(), 0755);
        }
        const char* path = getenv("PATH");
        fOldPath = path != nullptr ? path : "/usr/bin:/bin";
        setenv("PATH", fFolder.Path().c_str(), 1);
    }
    ~OpenerOnPath() { setenv("PATH", fOldPath.c_str(), 1); }
    OpenerOnPath(const OpenerOnPath&) = delete;
    OpenerOnPath& operator=(const OpenerOnPath&) = delete;

private:
    TempFolder fFolder;
    std::string fOldPath;
};

inline std::string TitleOf(BWindow* window)
{
    std::string title;
    if (AppRunner::LockIfListed(window)) {
        title = window->Title() != nullptr ? window->Title() : "";
        window->Unlock();
    }
    return title;
}

// Whether the window is still one of the application's windows; the pointer is only compared.
inline bool IsListed(const BWindow* window)
{
    bool listed = false;
    AppRunner::VisitWindows([&](BWindow* each) { return !(listed = each == window); });
    return listed;
}

inline int32 CountWindowsTitled(const char* title)
{
    int32 count = 0;
    for (BWindow* window : AppRunner::ListedWindows()) {
        if (TitleOf(window) == title)
            count++;
    }
    return count;
}

// Posts the command and waits for the window with the title to show and settle.
// The text of the window's string view with the name, read under the window's lock.
inline std::string TextOf(AppRunner& runner, BWindow* window, const char* name)
{
    std::string text;
    BStringView* line = dynamic_cast<BStringView*>(runner.FindView(window, name));
    if (line != nullptr && window->Lock()) {
        text = line->Text();
        window->Unlock();
    }
    return text;
}

inline BWindow* OpenBox(AppRunner& runner, uint32 command, const char* title)
{
    runner.App()->PostMessage(command);
    AppRunner::WaitFor([&] { return runner.FindWindow(title) != nullptr; });
    runner.WaitIdle();
    return runner.FindWindow(title);
}

// The view's bounds in its window's coordinates.
inline BRect InWindow(AppRunner& runner, BView* view)
{
    BRect bounds;
    BWindow* window = view->Window();
    if (window != nullptr && window->Lock()) {
        bounds = view->Bounds();
        window->Unlock();
    }
    const BPoint leftTop = runner.InWindow(view, bounds.LeftTop());
    return BRect(leftTop.x, leftTop.y, leftTop.x + bounds.Width(), leftTop.y + bounds.Height());
}

// Text colours, told apart from the grey panel and from each other by how far the strongest
// channels stand above the rest (anti-aliased edges included, once they are half covered).
enum class Hue
{
    Blue,
    Red,
    Magenta,
};

inline bool IsHue(uint32 pixel, Hue hue)
{
    const int red = int(pixel >> 16 & 0xff), green = int(pixel >> 8 & 0xff),
              blue = int(pixel & 0xff);
    switch (hue) {
    case Hue::Blue:
        return blue - std::max(red, green) > 120;
    case Hue::Red:
        return red - std::max(green, blue) > 120;
    case Hue::Magenta:
        return std::min(red, blue) - green > 120;
    }
    return false;
}

// How many pixels of the area of the window show the hue.
inline int32 CountHue(AppRunner& runner, BWindow* window, BRect area, Hue hue)
{
    int32 count = 0;
    for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
        for (int32 x = int32(area.left); x <= int32(area.right); x++) {
            if (IsHue(runner.Pixel(window, x, y), hue))
                count++;
        }
    }
    return count;
}

// Whether the area shows text in the hue and in no other of the three.
inline bool ShowsOnly(AppRunner& runner, BWindow* window, BRect area, Hue hue)
{
    for (Hue other : {Hue::Blue, Hue::Red, Hue::Magenta}) {
        const int32 count = CountHue(runner, window, area, other);
        if (other == hue ? count < 10 : count != 0)
            return false;
    }
    return true;
}

} // namespace about_test
