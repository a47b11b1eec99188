// The application object: the looper that the program runs in its main thread, its windows,
// its launch arguments and its pointer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/BLooper.h"
#include "platform/app/BMessenger.h"
#include "platform/app/Roster.h"

class BWindow;
class SingleInstance;

class BApplication : public BLooper
{
public:
    // Starts the display server (in its own thread, so the program goes on setting itself up
    // meanwhile) and sets the default pointer, through the interface kit's InterfaceServices; a
    // program that links no interface kit has no display.
    //
    // An application whose executable's resources name its signature and declare
    // B_SINGLE_LAUNCH or B_EXCLUSIVE_LAUNCH runs once per user. The first launch becomes the
    // instance and, once Run starts, receives the launch documents of later launches as
    // B_REFS_RECEIVED (and their other arguments as B_ARGV_RECEIVED), as if they were its own, or
    // B_SILENT_RELAUNCH from a launch that had nothing to hand over. A later launch hands its
    // documents over here, starts no display, and its Run returns at once, so the program ends.
    explicit BApplication(const char* signature);
    // The error is B_ALREADY_RUNNING for a launch that handed its documents over.
    BApplication(const char* signature, status_t* error);
    // Quits the windows that are left.
    ~BApplication() override;

    // Runs the application's loop in the calling thread until the application quits. The
    // launch arguments come first: those that name existing files as one B_REFS_RECEIVED
    // (its "refs"), the others as B_ARGV_RECEIVED; then B_READY_TO_RUN. In a launch that handed
    // its documents to the running instance it returns at once.
    thread_id Run() override;
    void Quit() override;
    // The default asks every window in turn and quits those that agree; one that refuses
    // keeps the application running.
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;

    virtual void ReadyToRun();
    // argv[0] is the program; the rest are the arguments that name no existing file.
    virtual void ArgvReceived(int32 argc, char** argv);
    virtual void RefsReceived(BMessage* message);
    virtual void AboutRequested();

    // The 68-byte cursor block that the pointer shows over every window of the program.
    void SetCursor(const void* cursor);
    // The pointer is shown at this many screen pixels for each of its pixels across and down,
    // from now on, whatever the interface scale; 0 gives the interface scale back.
    void SetCursorScale(int32 scale);
    // How many times as large the program draws on the screen (1 to 4, chosen at start).
    int32 InterfaceScale() const;

    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;

    status_t GetAppInfo(app_info* info) const;
    const char* Signature() const { return fSignature.c_str(); }
    // True until ReadyToRun has been called.
    bool IsLaunching() const { return fLaunching; }
    // True in a launch that handed its documents to the running instance.
    bool HandedOver() const { return fHandedOver; }

    // The launch arguments, without the program's name. The process's own (from the command
    // line) unless set before the application is made, as a program does once it has taken
    // its options out, and as tests do.
    static void SetArguments(const std::vector<std::string>& arguments);
    // How long (microseconds) a later launch waits for the running instance to answer before
    // it runs on its own: 5 seconds unless set before the application is made, as the
    // one-instance tests do, whose launches must be answered even on a heavily loaded machine.
    static void SetHandOverTime(bigtime_t timeout);

private:
    friend class BWindow;
    friend class AppRunner;

    // A window is listed with its looper (itself), which the application locks, asks and quits.
    static void AddWindow(BWindow* window, BLooper* looper);
    static void RemoveWindow(BWindow* window);
    // The last thing a window's destructor does. A window that quits from its own thread leaves
    // the list before its destructor has run, so the application waits for this before it lets
    // the display go: a closing window still asks the display to destroy its native window.
    static void WindowGone();
    static std::vector<BWindow*> Windows();
    // Calls visit for each listed window under the list lock, until it returns false: no window
    // leaves the list, so none is deleted, meanwhile. visit must not wait for a window's lock.
    static void VisitWindows(const std::function<bool(BWindow*)>& visit);
    // Locks the window if it is still in the list and has not begun to quit, and gives its
    // looper; null when it has gone. The list lock is never held while waiting for the window.
    static BLooper* LockListedWindow(BWindow* window);
    void QuitWindows();
    void Init(const char* signature);
    // Takes the one-instance socket, or hands the launch to the instance that holds it.
    void ClaimInstance(const std::vector<std::string>& arguments);
    void QueueArguments();

    std::string fSignature;
    bool fLaunching;
    // Whether this application started the display server (and so stops it at the end).
    bool fOwnsDisplay;
    // The launch flags of the executable's resources.
    uint32 fAppFlags;
    bool fHandedOver;
    // Held while this process is the one instance.
    std::unique_ptr<SingleInstance> fInstance;
};

// The running application object, and a messenger to it.
extern BApplication* be_app;
extern BMessenger be_app_messenger;
