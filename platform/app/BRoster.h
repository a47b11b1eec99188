// The roster: which applications run and how to start one, by signature.
#pragma once

#include <functional>

#include "platform/app/Roster.h"
#include "platform/support/SupportDefs.h"

class BMessage;
class BMessenger;

// Two signatures are known. The running application's own: launching it hands the message to
// be_app and answers B_ALREADY_RUNNING. And the web browser's, "application/x-vnd.Be-NPOS",
// which stands for the desktop's handler of addresses: each address is given to xdg-open as
// its one argument, without a shell, and the helper is reaped when it ends. An address is
// passed on only when it is an absolute path or a URL (a scheme of a letter followed by
// letters, digits, '+', '-' or '.', then ':'), so it can never be taken for an option; anything
// else is refused with B_BAD_VALUE before any helper starts. Every other signature gives
// B_LAUNCH_FAILED_APP_NOT_FOUND.
class BRoster
{
public:
    // What is handed each address that passes the rule above, in the place of xdg-open; it
    // answers as a launch of the helper would (B_OK once it has taken the address).
    typedef std::function<status_t(const char* address)> AddressOpener;

    BRoster();
    ~BRoster();

    BRoster(const BRoster&) = delete;
    BRoster& operator=(const BRoster&) = delete;

    // The browser takes its addresses from the message: the "argv" strings of a
    // B_ARGV_RECEIVED after the first (the program's name), or the paths of the "refs" of a
    // B_REFS_RECEIVED. B_OK once every helper has started; B_LAUNCH_FAILED when one could not
    // be (xdg-open missing). team is the last helper's process id.
    status_t Launch(const char* signature, BMessage* initialMessage = nullptr,
                    team_id* team = nullptr) const;
    // The same, and each helper started here that then ends in failure (an exit status other
    // than 0: xdg-open found no browser, or the browser failed; or a signal) is told to the
    // target: a copy of report with the string "address" that the helper was given and the
    // int32 "status" it ended with (128 and the signal's number for a signal). The report is
    // sent from the helper's reaper thread, which holds no lock. A stand-in opener reports
    // nothing this way: its answer is the launch's.
    status_t Launch(const char* signature, BMessage* initialMessage, const BMessenger& target,
                    const BMessage& report, team_id* team = nullptr) const;
    // The same with the arguments given directly: for the browser each is an address; the
    // running application receives them as B_ARGV_RECEIVED behind its program's name.
    status_t Launch(const char* signature, int argc, const char* const* args,
                    team_id* team = nullptr) const;

    // Only the running application is known to run.
    status_t GetAppInfo(const char* signature, app_info* info) const;
    bool IsRunning(const char* signature) const;

    // Whether the address may be handed to the browser, by the rule above.
    static bool IsOpenableAddress(const char* address);
    // Puts the opener in the place of xdg-open for every later launch of the browser, from any
    // thread; an empty one brings xdg-open back. Tests see through it what would be opened.
    static void SetAddressOpener(const AddressOpener& opener);
};

extern const BRoster* be_roster;
