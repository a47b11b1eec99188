// The application object: its loop in the caller's thread, the window list and the launch.
#include "platform/app/BApplication.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/app/AppDefs.h"
#include "platform/app/AppLinkRequest.h"
#include "platform/app/BMessage.h"
#include "platform/app/InterfaceServices.h"
#include "platform/app/SingleInstance.h"
#include "platform/kernel/LayerThread.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BFile.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/fd_path.h"

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

// The window list: its own lock, held only around each read or change, never while waiting
// for a window. Each window is listed with its looper, through which the application locks,
// asks and quits it: the window's class belongs to the interface kit above this one.
struct ListedWindow
{
    BWindow* window;
    BLooper* looper;
};

std::mutex gWindowsLock;
std::vector<ListedWindow> gWindows;
// Windows made and not yet destroyed, listed or quitting; told under gWindowsLock.
int32 gWindowsAlive = 0;
std::condition_variable gWindowGone;
// How long the application waits for windows that quit on their own threads to be destroyed.
constexpr std::chrono::seconds kWindowsGoneTimeout(10);

std::vector<ListedWindow>::iterator FindListed(BWindow* window)
{
    return std::find_if(gWindows.begin(), gWindows.end(),
                        [window](const ListedWindow& each) { return each.window == window; });
}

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

std::vector<std::string> LaunchArguments()
{
    std::lock_guard<std::mutex> guard(gArgumentsLock);
    return gArgumentsSet ? gArguments : ProcessArguments();
}

// A launch argument is a document when it names an existing entry.
bool NamesDocument(const std::string& argument, entry_ref* ref)
{
    struct stat info;
    return !argument.empty() && stat(argument.c_str(), &info) == 0 &&
           get_ref_for_path(argument.c_str(), ref) == B_OK;
}

// How long a second launch waits for the running instance to take its documents before it
// runs on its own instead, unless set before the application is made.
std::atomic<bigtime_t> gHandOverTime{5000000};

// The launch flags that the executable's resources declare for the application of that
// signature. Flags belong to the application the resources name: an executable without them
// (a tool), or one whose resources name another application than the one it runs (a test
// that borrows the program's icons), may run any number of times.
uint32 ExecutableAppFlags(const std::string& signature)
{
    BFile file(executable_path().c_str(), B_READ_ONLY);
    BAppFileInfo info(&file);
    char declared[B_MIME_TYPE_LENGTH];
    uint32 flags = B_MULTIPLE_LAUNCH;
    if (info.InitCheck() != B_OK || info.GetSignature(declared) != B_OK ||
        strcasecmp(declared, signature.c_str()) != 0 || info.GetAppFlags(&flags) != B_OK) {
        return B_MULTIPLE_LAUNCH;
    }
    return flags;
}

bool RunsOnce(uint32 flags)
{
    const uint32 launch = flags & B_LAUNCH_MASK;
    return launch == B_SINGLE_LAUNCH || launch == B_EXCLUSIVE_LAUNCH;
}

// Posts a handed-over launch to the application as its own launch arguments would arrive.
bool DeliverLaunch(const BMessenger& target, const AppLinkRequest& request)
{
    BMessage refs(B_REFS_RECEIVED);
    for (const std::string& document : request.Documents()) {
        entry_ref ref;
        if (NamesDocument(document, &ref))
            refs.AddRef("refs", &ref);
    }
    BMessage argv(B_ARGV_RECEIVED);
    argv.AddString("argv", executable_path().c_str());
    for (const std::string& argument : request.Arguments())
        argv.AddString("argv", argument.c_str());
    argv.AddInt32("argc", int32(request.Arguments().size() + 1));
    if (!refs.HasRef("refs") && request.Arguments().empty()) {
        BMessage relaunch(B_SILENT_RELAUNCH);
        return target.SendMessage(&relaunch) == B_OK;
    }
    status_t status = B_OK;
    if (refs.HasRef("refs"))
        status = target.SendMessage(&refs);
    if (status == B_OK && !request.Arguments().empty())
        status = target.SendMessage(&argv);
    return status == B_OK;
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
        *error = fHandedOver ? B_ALREADY_RUNNING : B_OK;
}

void BApplication::Init(const char* signature)
{
    fSignature = signature != nullptr ? signature : "";
    fLaunching = true;
    fOwnsDisplay = false;
    fAppFlags = ExecutableAppFlags(fSignature);
    fHandedOver = false;
    if (be_app != nullptr)
        layer_fatal("a second application object was made while one exists");
    be_app = this;
    be_app_messenger = BMessenger(this);
    if (RunsOnce(fAppFlags))
        ClaimInstance(LaunchArguments());
    if (fHandedOver)
        return;
    InterfaceServices* services = interface_services();
    if (services == nullptr)
        return;
    fOwnsDisplay = services->StartDisplay();
    SetCursor(B_HAND_CURSOR);
    // The display opens in the server's thread meanwhile; the fonts' configuration is read and
    // the interface's faces found here, so that the two go on at once rather than one after
    // the other when the first window measures its first text.
    services->PrepareFonts();
}

void BApplication::ClaimInstance(const std::vector<std::string>& arguments)
{
    AppLinkRequest request;
    for (const std::string& argument : arguments) {
        entry_ref ref;
        std::string absolute;
        // The instance runs in another folder: documents travel as absolute paths.
        if (NamesDocument(argument, &ref) &&
            make_absolute_path(argument.c_str(), &absolute) == B_OK &&
            request.AddDocument(absolute) == B_OK) {
            continue;
        }
        // An argument that cannot travel leaves this launch to run on its own.
        if (request.AddArgument(argument) != B_OK)
            return;
    }
    fInstance.reset(new SingleInstance(fSignature.c_str()));
    switch (fInstance->Claim(request, gHandOverTime.load())) {
    case SingleInstance::kPrimary:
        return;
    case SingleInstance::kHandedOver:
        fHandedOver = true;
        break;
    case SingleInstance::kAlone:
        // The user started the program as one of many and finds another: say why.
        fprintf(stderr,
                "%s: running on its own, neither handing documents to a running instance nor "
                "taking them from later launches: %s.\n",
                program_invocation_short_name, fInstance->AloneReason().c_str());
        break;
    }
    fInstance.reset();
}

BApplication::~BApplication()
{
    fInstance.reset();
    QuitWindows();
    {
        // The windows quit here are gone; those that quit from their own threads just before
        // may still be tearing down.
        std::unique_lock<std::mutex> guard(gWindowsLock);
        gWindowGone.wait_for(guard, kWindowsGoneTimeout, [] { return gWindowsAlive <= 0; });
    }
    if (be_app == this) {
        be_app = nullptr;
        be_app_messenger = BMessenger();
    }
    if (fOwnsDisplay)
        interface_services()->ShutdownDisplay();
}

void BApplication::QuitWindows()
{
    for (BWindow* window : Windows()) {
        if (BLooper* looper = LockListedWindow(window))
            looper->Quit();
    }
}

thread_id BApplication::Run()
{
    // The lock taken at construction is handed back, so windows can lock the application.
    if (LockingThread() == find_thread(nullptr))
        Unlock();
    if (fHandedOver)
        return find_thread(nullptr);
    QueueArguments();
    PostMessage(B_READY_TO_RUN);
    // Later launches are served once this launch's own arguments are queued, so they arrive
    // after them.
    if (fInstance) {
        const BMessenger target(this);
        if (fInstance->StartServing([target](const AppLinkRequest& request) {
                return DeliverLaunch(target, request);
            }) != B_OK) {
            fInstance.reset();
        }
    }
    task_looper();
    // A launch from now on finds no instance and starts one of its own.
    fInstance.reset();
    return find_thread(nullptr);
}

void BApplication::QueueArguments()
{
    const std::vector<std::string> arguments = LaunchArguments();
    BMessage refs(B_REFS_RECEIVED);
    BMessage argv(B_ARGV_RECEIVED);
    argv.AddString("argv", executable_path().c_str());
    int32 argc = 1;
    for (const std::string& argument : arguments) {
        entry_ref ref;
        if (NamesDocument(argument, &ref)) {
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

void BApplication::SetHandOverTime(bigtime_t timeout)
{
    gHandOverTime.store(timeout);
}

void BApplication::Quit()
{
    BLooper::Quit();
}

bool BApplication::QuitRequested()
{
    for (BWindow* window : Windows()) {
        BLooper* looper = LockListedWindow(window);
        if (looper == nullptr)
            continue;
        if (!looper->QuitRequested()) {
            looper->Unlock();
            return false;
        }
        looper->Quit();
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
    // Queued for the display, so the application goes on while the display opens. A launch
    // that handed over has no display and never will.
    InterfaceServices* services = interface_services();
    if (cursor != nullptr && !fHandedOver && services != nullptr)
        services->SetCursor(static_cast<const uint8*>(cursor));
}

void BApplication::SetCursorScale(int32 scale)
{
    InterfaceServices* services = interface_services();
    if (!fHandedOver && services != nullptr)
        services->SetCursorScale(scale);
}

int32 BApplication::InterfaceScale() const
{
    InterfaceServices* services = interface_services();
    return fHandedOver || services == nullptr ? 1 : services->InterfaceScale();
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
    return gWindows[size_t(index)].window;
}

status_t BApplication::GetAppInfo(app_info* info) const
{
    if (info == nullptr)
        return B_BAD_VALUE;
    info->thread = Thread();
    info->team = getpid();
    info->port = -1;
    info->flags = fAppFlags;
    snprintf(info->signature, sizeof(info->signature), "%s", fSignature.c_str());
    const std::string path = executable_path();
    return get_ref_for_path(path.c_str(), &info->ref);
}

void BApplication::AddWindow(BWindow* window, BLooper* looper)
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    gWindows.push_back({window, looper});
    gWindowsAlive++;
}

void BApplication::WindowGone()
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    gWindowsAlive--;
    gWindowGone.notify_all();
}

void BApplication::RemoveWindow(BWindow* window)
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    gWindows.erase(
        std::remove_if(gWindows.begin(), gWindows.end(),
                       [window](const ListedWindow& each) { return each.window == window; }),
        gWindows.end());
}

BLooper* BApplication::LockListedWindow(BWindow* window)
{
    // A window leaves the list, holding its own lock, before it quits. So a window found in the
    // list and locked without waiting, both under the list lock, is alive and stays so; a busy
    // one is tried again shortly, with no lock held meanwhile.
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(gWindowsLock);
            const auto listed = FindListed(window);
            if (listed == gWindows.end())
                return nullptr;
            if (listed->looper->LockWithTimeout(0) == B_OK)
                return listed->looper;
        }
        snooze(1000);
    }
}

void BApplication::VisitWindows(const std::function<bool(BWindow*)>& visit)
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    for (const ListedWindow& each : gWindows) {
        if (!visit(each.window))
            return;
    }
}

std::vector<BWindow*> BApplication::Windows()
{
    std::lock_guard<std::mutex> guard(gWindowsLock);
    std::vector<BWindow*> windows;
    for (const ListedWindow& each : gWindows)
        windows.push_back(each.window);
    return windows;
}
