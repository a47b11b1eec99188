// The application object: its loop in the caller's thread, the window list and the launch.
#include "platform/app/BApplication.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/BWindow.h"
#include "platform/kernel/LayerThread.h"
#include "platform/storage/entry_paths.h"

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

// The window list: its own lock, held only around each read or change, never while waiting
// for a window.
std::mutex gWindowsLock;
std::vector<BWindow*> gWindows;

std::mutex gArgumentsLock;
bool gArgumentsSet = false;
std::vector<std::string> gArguments;

std::vector<std::string> ProcessArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return arguments;
}

std::string ExecutablePath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    return std::string(path, size_t(length));
}

} // namespace

BApplication::BApplication(const char* signature) : BLooper("application")
{
    Init(signature);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper("application")
{
    Init(signature);
    if (error != nullptr)
        *error = B_OK;
}

void BApplication::Init(const char* signature)
{
    fSignature = signature != nullptr ? signature : "";
    fLaunching = true;
    if (be_app != nullptr)
        layer_fatal("a second application object was made while one exists");
    be_app = this;
    be_app_messenger = BMessenger(this);
    fOwnsDisplay = DisplayServer::Running() == nullptr;
    DisplayServer::Start();
    SetCursor(B_HAND_CURSOR);
}

BApplication::~BApplication()
{
    QuitWindows();
    if (be_app == this) {
        be_app = nullptr;
        be_app_messenger = BMessenger();
    }
    if (fOwnsDisplay)
        DisplayServer::Shutdown();
}

void BApplication::QuitWindows()
{
    for (BWindow* window : Windows()) {
        if (LockListedWindow(window))
            window->Quit();
    }
}

thread_id BApplication::Run()
{
    // The lock taken at construction is handed back, so windows can lock the application.
    if (LockingThread() == find_thread(nullptr))
        Unlock();
    QueueArguments();
    PostMessage(B_READY_TO_RUN);
    task_looper();
    return find_thread(nullptr);
}

void BApplication::QueueArguments()
{
    std::vector<std::string> arguments;
    {
        std::lock_guard<std::mutex> guard(gArgumentsLock);
        arguments = gArgumentsSet ? gArguments : ProcessArguments();
    }
    BMessage refs(B_REFS_RECEIVED);
    BMessage argv(B_ARGV_RECEIVED);
    argv.AddString("argv", ExecutablePath().c_str());
    int32 argc = 1;
    for (const std::string& argument : arguments) {
        struct stat info;
        entry_ref ref;
        if (!argument.empty() && stat(argument.c_str(), &info) == 0 &&
            get_ref_for_path(argument.c_str(), &ref) == B_OK) {
            refs.AddRef("refs", &ref);
        } else {
            argv.AddString("argv", argument.c_str());
            argc++;
        }
    }
    argv.AddInt32("argc", argc);
    if (refs.HasRef("refs"))
        PostMessage(&refs);
    if (argc > 1)
        PostMessage(&argv);
}

void BApplication::SetArguments(const std::vector<std::string>& arguments)
{
    std::lock_guard<std::mutex> guard(gArgumentsLock);
    gArgumentsSet = true;
    gArguments = arguments;
}

void BApplication::Quit()
{
    BLooper::Quit();
}

bool BApplication::QuitRequested()
{
    for (BWindow* window : Windows()) {
        if (!LockListedWindow(window))
            continue;
        if (!window->QuitRequested()) {
            window->Unlock();
            return false;
        }
        window->Quit();
    }
    return true;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
    case B_READY_TO_RUN:
        ReadyToRun();
        fLaunching = false;
        return;
    case B_ARGV_RECEIVED: {
        std::vector<std::string> strings;
        const char* each = nullptr;
        for (int32 i = 0; message->FindString("argv", i, &each) == B_OK; i++)
            strings.push_back(each);
        std::vector<char*> argv;
        for (std::string& string : strings)
            argv.push_back(&string[0]);
        argv.push_back(nullptr);
        ArgvReceived(int32(strings.size()), argv.data());
        return;
    }
    case B_REFS_RECEIVED:
        RefsReceived(message);
        return;
    case B_ABOUT_REQUESTED:
        AboutRequested();
        return;
    default:
        BLooper::DispatchMessage(message, handler);
    }
}

void BApplication::ReadyToRun() {}
void BApplication::ArgvReceived(int32, char**) {}
void BApplication::RefsReceived(BMessage*) {}
void BApplication::AboutRequested() {}

void BApplication::SetCursor(const void* cursor)
{
    // Queued for the display, so the application goes on while the display opens.
    if (cursor != nullptr)
        DisplayServer::Starting().SetCursor(static_cast<const uint8*>(cursor));
}

int32 BApplication::CountWindows() const
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    return int32(gWindows.size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    if (index < 0 || size_t(index) >= gWindows.size())
        return nullptr;
    return gWindows[size_t(index)];
}

status_t BApplication::GetAppInfo(app_info* info) const
{
    if (info == nullptr)
        return B_BAD_VALUE;
    info->thread = Thread();
    info->team = getpid();
    info->port = -1;
    info->flags = B_SINGLE_LAUNCH;
    snprintf(info->signature, sizeof(info->signature), "%s", fSignature.c_str());
    const std::string path = ExecutablePath();
    return get_ref_for_path(path.c_str(), &info->ref);
}

void BApplication::AddWindow(BWindow* window)
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    gWindows.push_back(window);
}

void BApplication::RemoveWindow(BWindow* window)
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    gWindows.erase(std::remove(gWindows.begin(), gWindows.end(), window), gWindows.end());
}

bool BApplication::LockListedWindow(BWindow* window)
{
    // A window leaves the list, holding its own lock, before it quits. So a window found in the
    // list and locked without waiting, both under the list lock, is alive and stays so; a busy
    // one is tried again shortly, with no lock held meanwhile.
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(gWindowsLock);
            if (std::find(gWindows.begin(), gWindows.end(), window) == gWindows.end())
                return false;
            if (window->LockWithTimeout(0) == B_OK)
                return true;
        }
        snooze(1000);
    }
}

std::vector<BWindow*> BApplication::Windows()
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    return gWindows;
}
