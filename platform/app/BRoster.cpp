// Starting the desktop's address handler, and answering for the running application.
#include "platform/app/BRoster.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/fd_path.h"

// Turns launch requests for the browser signature into one xdg-open process per address, and
// answers requests that name the running application's own signature by posting to be_app. The
// Launch overloads lead to open_addresses, which checks the whole list before open_address starts
// a helper for each entry. A detached thread then waits for each helper and, when the caller gave
// a target and report, sends word of a failure. The replaceable opener is shared state under
// gOpenerLock; when set, it takes the place of the helper process.
extern char** environ;

namespace {

const char kBrowserSignature[] = "application/x-vnd.Be-NPOS";
const char kOpener[] = "xdg-open";

const BRoster gRoster;

// Guards the opener that stands in for xdg-open; it is called with the lock released.
std::mutex gOpenerLock;
BRoster::AddressOpener gOpener;

// Compares without regard to case. The signature must not be null, so callers test that first;
// without a be_app nothing counts as our own.
bool is_own_signature(const char* signature)
{
    return be_app != nullptr && strcasecmp(signature, be_app->Signature()) == 0;
}

// Who is told of a helper that ends in failure, and with what.
struct EndReport
{
    BMessenger target;
    BMessage report;
};

// Waits for the helper in a thread of its own, so it never lingers as a zombie; waiting on its
// pid alone leaves every other child of the program to whoever waits for it. Only this thread
// learns how the helper ended, so it sends the report itself; posting never waits for the
// target's lock.
void reap_later(pid_t pid, const std::string& address, const EndReport* end)
{
    // The thread outlives this call, and the EndReport lives on the stack of Launch, so the thread
    // gets a copy of its own.
    std::shared_ptr<const EndReport> told(end != nullptr ? new EndReport(*end) : nullptr);
    std::thread([pid, address, told] {
        int status = 0;
        pid_t ended = -1;
        // A signal can interrupt the wait, which is then repeated. If the wait fails for another
        // reason, status was never filled in, and the test below leaves without reporting.
        while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (told == nullptr || ended != pid)
            return;
        int32 code = 0;
        // A helper killed by a signal has no exit code, so it gets 128 plus the signal number, as
        // shells do: SIGKILL (9) gives 137. A code of 0 sends no report.
        if (WIFEXITED(status))
            code = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            code = 128 + WTERMSIG(status);
        if (code == 0)
            return;
        BMessage report(told->report);
        report.AddString("address", address.c_str());
        report.AddInt32("status", code);
        told->target.SendMessage(&report);
    }).detach();
}

status_t open_address(const std::string& address, team_id* team, const EndReport* end)
{
    BRoster::AddressOpener opener;
    {
        // Working on a copy lets another thread replace the opener during the call, and lets the
        // opener itself call SetAddressOpener without deadlocking on this mutex. An opener's
        // result is returned as it is; team and end are not used on that path.
        std::lock_guard<std::mutex> guard(gOpenerLock);
        opener = gOpener;
    }
    if (opener)
        return opener(address.c_str());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The helper (and the browser it may start) gets none of our descriptors, whether or not
    // whoever opened them asked for close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A spawned process inherits the calling thread's signal mask and any ignored signals. The
    // helper starts instead with nothing blocked and with SIGPIPE at its default action.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv needs writable strings, hence the copies. The address travels as a single argument with
    // no shell in between, so spaces and quotes in it need no escaping.
    std::string program(kOpener);
    std::string argument(address);
    char* argv[] = {&program[0], &argument[0], nullptr};
    pid_t pid = -1;
    // The error number is the return value here; errno is not the place to look.
    const int error = posix_spawnp(&pid, kOpener, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return B_LAUNCH_FAILED;
    reap_later(pid, address, end);
    // This is the helper's pid, not the browser's, and the helper may already have ended. With
    // several addresses the last one started is what remains.
    if (team != nullptr)
        *team = team_id(pid);
    return B_OK;
}

status_t open_addresses(const std::vector<std::string>& addresses, team_id* team,
                        const EndReport* end = nullptr)
{
    if (addresses.empty())
        return B_BAD_VALUE;
    // Checking everything first means one bad address opens none of them. A helper that fails to
    // start in the loop below does not undo the ones before it.
    for (const std::string& address : addresses) {
        if (!BRoster::IsOpenableAddress(address.c_str()))
            return B_BAD_VALUE;
    }
    for (const std::string& address : addresses) {
        const status_t status = open_address(address, team, end);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

status_t launch(const char* signature, BMessage* initialMessage, team_id* team,
                const EndReport* end)
{
    if (signature == nullptr)
        return B_BAD_VALUE;
    // Our own application needs no message, and B_ALREADY_RUNNING is the result even when one was
    // posted, so callers must not take it for a failed delivery.
    if (is_own_signature(signature)) {
        if (initialMessage != nullptr)
            be_app->PostMessage(initialMessage);
        if (team != nullptr)
            *team = team_id(getpid());
        return B_ALREADY_RUNNING;
    }
    if (strcasecmp(signature, kBrowserSignature) != 0)
        return B_LAUNCH_FAILED_APP_NOT_FOUND;
    if (initialMessage == nullptr)
        return B_BAD_VALUE;

    // A message with any other code leaves the list empty, which open_addresses turns into
    // B_BAD_VALUE.
    std::vector<std::string> addresses;
    if (initialMessage->what == B_ARGV_RECEIVED) {
        // "argc", where given, counts the program's name too; strings past it are not
        // arguments.
        int32 argc = INT32_MAX;
        initialMessage->FindInt32("argc", &argc);
        const char* each = nullptr;
        // Entry 0 is the program's name. With argc 3 and four strings, entries 1 and 2 are opened
        // and entry 3 is ignored; without argc the first missing entry ends the loop.
        for (int32 i = 1; i < argc && initialMessage->FindString("argv", i, &each) == B_OK; i++)
            addresses.push_back(each);
    } else if (initialMessage->what == B_REFS_RECEIVED) {
        entry_ref ref;
        for (int32 i = 0; initialMessage->FindRef("refs", i, &ref) == B_OK; i++) {
            std::string path;
            const status_t status = get_path_for_ref(&ref, &path);
            if (status != B_OK)
                return status;
            addresses.push_back(path);
        }
    }
    return open_addresses(addresses, team, end);
}

} // namespace

const BRoster* be_roster = &gRoster;

BRoster::BRoster() {}

BRoster::~BRoster() {}

bool BRoster::IsOpenableAddress(const char* address)
{
    if (address == nullptr || address[0] == '\0')
        return false;
    if (address[0] == '/')
        return true;
    const char first = address[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return false;
    for (const char* c = address + 1; *c != '\0'; c++) {
        if (*c == ':')
            return true;
        const bool schemeCharacter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                                     (*c >= '0' && *c <= '9') || *c == '+' || *c == '-' ||
                                     *c == '.';
        if (!schemeCharacter)
            return false;
    }
    return false;
}

// An empty opener brings xdg-open back, because open_address tests it before use.
void BRoster::SetAddressOpener(const AddressOpener& opener)
{
    std::lock_guard<std::mutex> guard(gOpenerLock);
    gOpener = opener;
}

status_t BRoster::Launch(const char* signature, BMessage* initialMessage, team_id* team) const
{
    return launch(signature, initialMessage, team, nullptr);
}

status_t BRoster::Launch(const char* signature, BMessage* initialMessage, const BMessenger& target,
                         const BMessage& report, team_id* team) const
{
    const EndReport end{target, report};
    return launch(signature, initialMessage, team, &end);
}

status_t BRoster::Launch(const char* signature, int argc, const char* const* args,
                         team_id* team) const
{
    if (signature == nullptr || argc < 0 || (argc > 0 && args == nullptr))
        return B_BAD_VALUE;
    for (int i = 0; i < argc; i++) {
        if (args[i] == nullptr)
            return B_BAD_VALUE;
    }
    if (is_own_signature(signature)) {
        // Rebuilds the command-line form, program name first: two arguments become three strings
        // and an argc of 3. The local message can go afterwards because posting queues a copy.
        BMessage message(B_ARGV_RECEIVED);
        message.AddString("argv", executable_path().c_str());
        for (int i = 0; i < argc; i++)
            message.AddString("argv", args[i]);
        message.AddInt32("argc", int32(argc + 1));
        return Launch(signature, &message, team);
    }
    if (strcasecmp(signature, kBrowserSignature) != 0)
        return B_LAUNCH_FAILED_APP_NOT_FOUND;
    // Here args holds addresses only, with no program name to skip; an argc of 0 gives
    // B_BAD_VALUE.
    return open_addresses(std::vector<std::string>(args, args + argc), team);
}

status_t BRoster::GetAppInfo(const char* signature, app_info* info) const
{
    if (signature == nullptr || info == nullptr)
        return B_BAD_VALUE;
    if (!is_own_signature(signature))
        return B_ERROR;
    return be_app->GetAppInfo(info);
}

bool BRoster::IsRunning(const char* signature) const
{
    return signature != nullptr && is_own_signature(signature);
}
