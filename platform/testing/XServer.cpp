// Xvfb and openbox as child processes, and an Xlib connection that reads back the screen.
#include "platform/testing/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/kernel/OS.h"
#include "platform/support/AppIdentity.h"

// The parent's own environment, a list of "NAME=value" strings ended by a null pointer;
// Environment() filters it afresh on each call.
extern char** environ;

namespace {

// Times here are in microseconds, the unit of system_time and usleep, so 5 * kSecond is five
// seconds and kPollInterval is 20 ms.
const bigtime_t kSecond = 1000000;
// Waits poll with usleep rather than snooze, which is a checkpoint where a layer thread can be
// suspended or killed: these run in destructors too.
const bigtime_t kPollInterval = 20000;

// Errors about windows that went away while a test looked at them are expected; Xlib's default
// handler would end the whole test process for one.
std::atomic<int> gXErrors(0);

// Xlib ignores the returned value; what matters is that the handler returns, which lets the
// process go on. The request that failed then shows in the result of the Xlib call, which is why
// the window queries below check theirs.
int record_x_error(Display*, XErrorEvent*)
{
    gXErrors++;
    return 0;
}

// The descriptors stay the caller's: spawn copies them into the child and closes neither. In the
// child, stdin is /dev/null whatever the options say.
struct SpawnOptions
{
    // Where the child's stdout and stderr go; -1 leaves them as they are.
    int output = -1;
    // A descriptor the child keeps, under the number childFd.
    int keep = -1;
    // Read when keep is set. It must differ from keep, because duplicating a descriptor onto its
    // own number makes no new copy and may leave it close-on-exec.
    int childFd = -1;
};

// Starts argv[0], looked up in PATH, with env as its complete environment. Returns the process id,
// or -1 with the reason in error unless that is null. argv must not be empty. The caller has to
// reap the child, through has_ended or stop_process.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const SpawnOptions& options, std::string* error)
{
    // These are pointers into the caller's strings, not copies, so argv and env must stay
    // unchanged until posix_spawnp has returned.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in the order they are added, so the output has to be copied before keep is
    // placed. If the log is descriptor 3 and childFd is 3 too, the log already sits on 1 and 2
    // when the pipe takes over 3.
    if (options.output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.output, 1);
        posix_spawn_file_actions_adddup2(&actions, options.output, 2);
    }
    // Descriptors are opened close-on-exec; dup2 to another number makes a copy that is not.
    if (options.keep >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.keep, options.childFd);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself instead of setting errno, so the message is
    // made from result.
    const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        if (error != nullptr)
            *error = "cannot run " + argv[0] + ": " + std::strerror(result);
        return -1;
    }
    return pid;
}

// Whether the child has ended (and is reaped); its status goes to status.
bool has_ended(pid_t pid, int& status)
{
    // With WNOHANG, waitpid gives 0 while the child runs and -1 for a process that is already
    // reaped, and both read as "not ended". Once this has returned true it will not do so again
    // for that child, so callers must forget the id or stop waiting.
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Asks the process to end, gives it five seconds, then kills it. Blocks until the child is reaped,
// so no zombie stays behind.
void stop_process(pid_t pid)
{
    // The ids 0 and -1 must not reach kill: 0 would signal our own process group and -1 every
    // process we may signal. It also lets callers pass the -1 that stands for "not running".
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    const bigtime_t deadline = system_time() + 5 * kSecond;
    while (system_time() < deadline) {
        if (has_ended(pid, status))
            return;
        usleep(useconds_t(kPollInterval));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// Returns 0 even when the removal failed, since another value would stop nftw and leave the rest
// of the tree in place.
int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
}

// Removes the folder and what programs left in it (sockets of instances that were killed).
void remove_tree(const std::string& path)
{
    // FTW_DEPTH visits the contents before their folder, which can be removed only when empty.
    // FTW_PHYS keeps the walk from following symbolic links out of the tree. At most 16
    // descriptors are held open.
    nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// Turns a waitpid status into words that follow a program's name, as in "Xvfb was killed by signal
// 9".
std::string describe_status(int status)
{
    if (WIFEXITED(status))
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "ended";
}

// The last 2000 bytes of the log, with a newline in front so that the result can be appended to a
// message as it is; empty when the log is empty or cannot be opened. It opens the path anew, so
// the offset at which the children write does not move.
std::string log_tail(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char chunk[4096];
    ssize_t count;
    while ((count = read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, size_t(count));
    close(fd);
    if (text.size() > 2000)
        text = text.substr(text.size() - 2000);
    return text.empty() ? text : "\n" + text;
}

// Takes one colour component out of a pixel and scales it to 0..255. The mask must be one unbroken
// run of bits. With mask 0xff00 and pixel 0x123456, shift is 8, bits is 8 and the result is 0x34.
uint32 channel(unsigned long pixel, unsigned long mask)
{
    // Without this a mask of zero would keep the search for its lowest set bit from ending.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        shift++;
    int bits = 0;
    while (((mask >> (shift + bits)) & 1) != 0)
        bits++;
    const unsigned long value = (pixel & mask) >> shift;
    // Wide components lose their low bits: a 10-bit 1023 becomes 1023 >> 2 = 255. Narrow ones are
    // stretched so that full stays full: for 5 bits, 31 gives 31 * 255 / 31 = 255 and 16 gives
    // 131.
    if (bits >= 8)
        return uint32(value >> (bits - 8));
    return uint32(value * 255 / ((1ul << bits) - 1));
}

// Packs the pixel as 0x00RRGGBB. The masks come from the image, so the result does not depend on
// how the server orders its components.
uint32 rgb_of(const XImage* image, unsigned long pixel)
{
    return (channel(pixel, image->red_mask) << 16) | (channel(pixel, image->green_mask) << 8) |
           channel(pixel, image->blue_mask);
}

// The text of a window property, whatever its type (titles in tests are plain ASCII).
bool read_text_property(Display* display, Window window, Atom property, std::string& text)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes and a longer text is cut
    // there.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success) {
        return false;
    }
    // A missing property is no error to Xlib: the call succeeds with type None. text is changed
    // only when the property was found.
    const bool found = type != None && format == 8 && data != nullptr;
    if (found)
        text.assign(reinterpret_cast<const char*>(data), count);
    // Freed outside the test above, because a property of another format also comes back with
    // data.
    if (data != nullptr)
        XFree(data);
    return found;
}

// Reads a property that holds one window id; value is left alone when it returns false.
bool read_window_property(Display* display, Window window, Atom property, Window& value)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) != Success) {
        return false;
    }
    // When the property has another type, Xlib reports that type and hands over no items, so type,
    // format and count are all checked before data is read.
    const bool found = type == XA_WINDOW && format == 32 && count == 1 && data != nullptr;
    if (found)
        value = Window(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return found;
}

} // namespace

// Owns the connection to the display. Start creates it before the display is open, so display can
// still be null when a failed start destroys it.
struct XServer::Connection
{
    Display* display = nullptr;
    Window root = None;
    Atom netWmName = None;
    Atom supportingWmCheck = None;
    bool hasXFixes = false;

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    // The first match in the order of Collect's walk; found is unchanged when there is none.
    bool Find(Window window, const std::string& title, Window& found);
    // The mapped windows with the title at or below window, at most most of them.
    void Collect(Window window, const std::string& title, std::vector<Window>& found, size_t most);
    // An exact comparison, case included, with either of the window's two title properties.
    bool IsTitled(Window window, const std::string& title);
    // deadline is a point in system_time, not a duration. Returns false if the probe was still
    // unframed by then.
    bool WaitUntilManaging(bigtime_t deadline);
};

// The manager names its check window before it has finished starting, and a window mapped in
// that time can stay unmanaged (openbox leaves a map request that it read early in its queue
// until more comes in). So a probe window is mapped and the root's properties are touched until
// the manager has framed the probe.
bool XServer::Connection::WaitUntilManaging(bigtime_t deadline)
{
    Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XStoreName(display, probe, "tallis-xserver-probe");
    XMapWindow(display, probe);
    const Atom nudge = XInternAtom(display, "_TALLIS_XSERVER_NUDGE", False);
    bool managed = false;
    for (long count = 0; !managed; count++) {
        Window rootOut = None, parent = None;
        Window* children = nullptr;
        unsigned int childCount = 0;
        // On failure parent is still None, which differs from root and would pass for a framed
        // window, so it is compared only after a successful query.
        if (XQueryTree(display, probe, &rootOut, &parent, &children, &childCount) != 0) {
            managed = parent != root;
            if (children != nullptr)
                XFree(children);
        }
        if (managed || system_time() >= deadline)
            break;
        // Xlib takes 32-bit items as longs, which is why count is a long. Each round stores a new
        // number in the property, and the change is what gives the manager an event to wake up
        // for.
        XChangeProperty(display, root, nudge, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&count), 1);
        // Sends the buffered requests before the sleep; otherwise the nudge would wait in our own
        // buffer until the next query.
        XFlush(display);
        usleep(useconds_t(kPollInterval));
    }
    // Reached on success and at the deadline alike, so neither the property nor the probe is left
    // on the display. XSync then waits until the server has carried out the removal.
    XDeleteProperty(display, root, nudge);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed;
}

bool XServer::Connection::IsTitled(Window window, const std::string& title)
{
    std::string name;
    // _NET_WM_NAME is tried first, but one that differs does not settle it: the older WM_NAME can
    // still match.
    if (read_text_property(display, window, netWmName, name) && name == title)
        return true;
    return read_text_property(display, window, XA_WM_NAME, name) && name == title;
}

bool XServer::Connection::Find(Window window, const std::string& title, Window& found)
{
    std::vector<Window> windows;
    Collect(window, title, windows, 1);
    if (windows.empty())
        return false;
    found = windows.front();
    return true;
}

void XServer::Connection::Collect(Window window, const std::string& title,
                                  std::vector<Window>& found, size_t most)
{
    // A match that is not viewable is skipped, yet its children are still searched. IsViewable
    // asks that the ancestors be mapped too. Where a window and one of its descendants both bear
    // the title, both are collected, as far as most allows.
    if (IsTitled(window, title)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable)
            found.push_back(window);
    }
    Window rootOut = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    // The window may have gone since its parent listed it; that ends this branch and keeps what
    // was found so far.
    if (XQueryTree(display, window, &rootOut, &parent, &children, &count) == 0)
        return;
    // The limit is tested before each descent, and one call adds at most one window itself, so
    // found does not grow past most. With most = 1 the first match ends the loops at every level.
    for (unsigned int i = 0; i < count && found.size() < most; i++)
        Collect(children[i], title, found, most);
    if (children != nullptr)
        XFree(children);
}

// Starts nothing; Start does that. An id of -1 means that the process is not running.
XServer::XServer(int width, int height, bool windowManager)
    : fWidth(width), fHeight(height), fWindowManager(windowManager), fServer(-1), fManager(-1)
{
}

XServer::~XServer()
{
    Stop();
}

// Undoes whatever part of Start was reached, so it serves failed starts as well and may be called
// repeatedly. Programs from Launch are not recorded and go on running; their callers end them.
void XServer::Stop()
{
    // Our own connection goes first: Xlib ends the process when its server disappears under it.
    fConnection.reset();
    stop_process(fManager);
    fManager = -1;
    // The server goes after the manager, which thus gets its signal while its display still
    // exists. The log and the runtime folder follow once both processes are gone.
    stop_process(fServer);
    fServer = -1;
    if (!fLogPath.empty()) {
        unlink(fLogPath.c_str());
        fLogPath.clear();
    }
    if (!fRuntimeDirectory.empty()) {
        remove_tree(fRuntimeDirectory);
        fRuntimeDirectory.clear();
    }
}

// Brings up, in this order, the runtime folder, the log, Xvfb, our connection and, if wanted,
// openbox; each step uses what the ones before it set up. The three waits, for the display number,
// the connection and the manager, have 20 seconds each. When one of the first steps fails, what it
// already made is removed by the next Stop, at the latest in the destructor.
bool XServer::Start(std::string* error)
{
    std::string ignored;
    std::string& why = error != nullptr ? *error : ignored;
    // Makes a second Start a restart: the earlier server and its files are gone before new ones
    // are made.
    Stop();
    // The handler applies to the whole process, not to one connection, and has to be in place
    // before the first request can fail.
    XSetErrorHandler(record_x_error);

    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char runtimePath[] = "/tmp/tallis-xserver-runtime-XXXXXX";
    if (mkdtemp(runtimePath) == nullptr) {
        why = std::string("cannot make the runtime folder: ") + std::strerror(errno);
        return false;
    }
    fRuntimeDirectory = runtimePath;

    char logPath[] = "/tmp/tallis-xserver-XXXXXX";
    const int log = mkostemp(logPath, O_CLOEXEC);
    if (log < 0) {
        why = std::string("cannot make the server's log: ") + std::strerror(errno);
        return false;
    }
    fLogPath = logPath;

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        why = std::string("cannot make a pipe: ") + std::strerror(errno);
        close(log);
        return false;
    }
    SpawnOptions options;
    options.output = log;
    options.keep = pipeFds[1];
    // Picks a number other than that of the write end: 3 normally, 4 when the write end is itself
    // 3.
    options.childFd = pipeFds[1] == 3 ? 4 : 3;
    const std::string screen = std::to_string(fWidth) + "x" + std::to_string(fHeight) + "x24";
    fServer = spawn({"Xvfb", "-displayfd", std::to_string(options.childFd), "-noreset", "-screen",
                     "0", screen, "-nolisten", "tcp"},
                    Environment(), options, &why);
    // Our copy of the write end must go, or the pipe would stay open after Xvfb ended and read
    // would not report its end; a server that fails at once would then cost the full 20 seconds.
    close(pipeFds[1]);
    if (fServer < 0) {
        close(pipeFds[0]);
        close(log);
        return false;
    }

    // Xvfb writes its display number once it takes connections.
    std::string number;
    bool done = false;
    const bigtime_t deadline = system_time() + 20 * kSecond;
    while (!done) {
        // Worked out anew each round, so interruptions and single bytes do not extend the wait.
        const bigtime_t left = deadline - system_time();
        if (left <= 0)
            break;
        pollfd waiting{pipeFds[0], POLLIN, 0};
        // The division rounds down, so with 999 microseconds left poll would get 0 and the loop
        // would spin; the added 1 makes it wait 1 ms.
        const int ready = poll(&waiting, 1, int(left / 1000) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char c;
        const ssize_t count = read(pipeFds[0], &c, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        // The newline is what proves the number complete. Digits without it, as from a server that
        // ended while writing, count as a failure below.
        if (c == '\n')
            done = true;
        else
            number += c;
    }
    close(pipeFds[0]);
    int status = 0;
    if (!done || number.empty()) {
        if (has_ended(fServer, status)) {
            // The child is reaped, so its id may be given to another process. Clearing it keeps
            // Stop from signalling that one.
            fServer = -1;
            why = "Xvfb " + describe_status(status) + log_tail(fLogPath);
        } else {
            // log_tail has to run before Stop, which deletes the log; the other failure paths keep
            // the same order.
            why = "Xvfb did not say its display in time" + log_tail(fLogPath);
        }
        close(log);
        Stop();
        return false;
    }
    // For the number 99 this is ":99". From here on Environment() passes it on as DISPLAY, so
    // openbox and launched programs find this server.
    fDisplayName = ":" + number;

    fConnection.reset(new Connection);
    const bigtime_t openDeadline = system_time() + 20 * kSecond;
    // Tried again until it succeeds, the server ends or the deadline passes; a single refusal is
    // not taken as failure.
    while ((fConnection->display = XOpenDisplay(fDisplayName.c_str())) == nullptr) {
        const bool ended = has_ended(fServer, status);
        if (ended)
            fServer = -1;
        if (ended || system_time() >= openDeadline) {
            why = "cannot connect to Xvfb on " + fDisplayName + log_tail(fLogPath);
            close(log);
            Stop();
            return false;
        }
        usleep(useconds_t(kPollInterval));
    }
    Display* display = fConnection->display;
    fConnection->root = DefaultRootWindow(display);
    // False creates the atom if nobody has yet, so both ids are valid even before a manager or a
    // program has used the names.
    fConnection->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    fConnection->supportingWmCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    int eventBase = 0, errorBase = 0, major = 5, minor = 0;
    // The version must be asked for once before any other XFixes request.
    fConnection->hasXFixes = XFixesQueryExtension(display, &eventBase, &errorBase) &&
                             XFixesQueryVersion(display, &major, &minor);

    if (fWindowManager) {
        SpawnOptions managerOptions;
        managerOptions.output = log;
        fManager = spawn({"openbox", "--sm-disable"}, Environment(), managerOptions, &why);
        if (fManager < 0) {
            close(log);
            Stop();
            return false;
        }
        // The manager is running once the root names its check window and that window names
        // itself back.
        const bigtime_t managerDeadline = system_time() + 20 * kSecond;
        // Success is tested first, then an early end, then the deadline, so a manager that becomes
        // ready at the last moment still counts.
        for (;;) {
            Window check = None, self = None;
            if (read_window_property(display, fConnection->root, fConnection->supportingWmCheck,
                                     check) &&
                read_window_property(display, check, fConnection->supportingWmCheck, self) &&
                self == check) {
                break;
            }
            if (has_ended(fManager, status)) {
                fManager = -1;
                why = "openbox " + describe_status(status) + log_tail(fLogPath);
                close(log);
                Stop();
                return false;
            }
            if (system_time() >= managerDeadline) {
                why = "openbox did not start managing in time" + log_tail(fLogPath);
                close(log);
                Stop();
                return false;
            }
            usleep(useconds_t(kPollInterval));
        }
        // Gets the same deadline as the loop above, so both phases together have 20 seconds.
        if (!fConnection->WaitUntilManaging(managerDeadline)) {
            why = "openbox does not manage windows" + log_tail(fLogPath);
            close(log);
            Stop();
            return false;
        }
    }
    // The children write through their own copies. The file itself stays until Stop.
    close(log);
    return true;
}

// Builds the environment for every program started here: the process's own, less the entries that
// would tie a program to the surrounding desktop, plus those of this display. Before the first
// Start it has no DISPLAY entry at all.
std::vector<std::string> XServer::Environment() const
{
    std::vector<std::string> env;
    // The display's own resources say how large programs draw on it, whatever the desktop the
    // tests run in asks for; a test gives a scale setting as an extra entry.
    const std::string scaleSetting = app_identity().environmentPrefix + "_SCALE=";
    // Names are compared together with their "=", so "DISPLAY=" does not also drop a variable
    // whose name merely begins with DISPLAY.
    for (char** entry = environ; *entry != nullptr; entry++) {
        if (std::strncmp(*entry, "GDK_SCALE=", 10) == 0 ||
            std::strncmp(*entry, scaleSetting.c_str(), scaleSetting.size()) == 0) {
            continue;
        }
        // A program must not show itself on a Wayland session instead of this display.
        if (std::strncmp(*entry, "DISPLAY=", 8) == 0 ||
            std::strncmp(*entry, "WAYLAND_DISPLAY=", 16) == 0 ||
            std::strncmp(*entry, "DBUS_SESSION_BUS_ADDRESS=", 25) == 0 ||
            (!fRuntimeDirectory.empty() && std::strncmp(*entry, "XDG_RUNTIME_DIR=", 16) == 0)) {
            continue;
        }
        env.push_back(*entry);
    }
    if (!fDisplayName.empty())
        env.push_back("DISPLAY=" + fDisplayName);
    if (!fRuntimeDirectory.empty())
        env.push_back("XDG_RUNTIME_DIR=" + fRuntimeDirectory);
    // A private display has no session bus. Without an address, libdbus (which SDL uses) would
    // try to start one for the display, forking from SDL's thread while others run: a child that
    // can deadlock before its exec under a sanitizer's allocator, and a bus left behind where
    // dbus-launch is installed. An address where no bus listens is refused at once, as a
    // desktop's bus would answer at once.
    const std::string folder = fRuntimeDirectory.empty() ? "/nonexistent" : fRuntimeDirectory;
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder + "/no-session-bus");
    return env;
}

// Reads one pixel in root coordinates, with a round trip to the server per call; for many pixels
// Screenshot needs just one. rgb is unchanged on false.
bool XServer::RootPixel(int x, int y, uint32& rgb)
{
    // XGetImage fails with an X error for an area that reaches outside the screen, so such
    // positions are turned away first.
    if (!fConnection || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return false;
    XImage* image =
        XGetImage(fConnection->display, fConnection->root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    // The image holds just the requested pixel, so its position in it is 0, 0 whatever x and y
    // are.
    rgb = rgb_of(image, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return true;
}

bool XServer::Screenshot(std::vector<uint32>& rgb, int& w, int& h)
{
    if (!fConnection)
        return false;
    XImage* image = XGetImage(fConnection->display, fConnection->root, 0, 0, unsigned(fWidth),
                              unsigned(fHeight), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    w = image->width;
    h = image->height;
    // Rows follow one another without padding: with w = 640 the pixel at x = 5, y = 2 is element 2
    // * 640 + 5 = 1285.
    rgb.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++)
            rgb[size_t(y) * size_t(w) + size_t(x)] = rgb_of(image, XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return true;
}

bool XServer::GetCursorImage(CursorImage& image)
{
    if (!fConnection || !fConnection->hasXFixes)
        return false;
    XFixesCursorImage* cursor = XFixesGetCursorImage(fConnection->display);
    if (cursor == nullptr)
        return false;
    image.width = cursor->width;
    image.height = cursor->height;
    image.xhot = cursor->xhot;
    image.yhot = cursor->yhot;
    // XFixes hands each 32-bit pixel over in an unsigned long.
    const size_t count = size_t(cursor->width) * size_t(cursor->height);
    image.argb.resize(count);
    for (size_t i = 0; i < count; i++)
        image.argb[i] = uint32(cursor->pixels[i]);
    // The pixels lie in the same allocation as the structure, so this one call frees both.
    XFree(cursor);
    return true;
}

// Takes the content's rectangle in root coordinates and saves the screen around it through the
// "import" program. Returns true without a picture when the variable is unset or empty, so tests
// can call it unconditionally.
bool XServer::Photograph(int x, int y, int w, int h, const char* name)
{
    const char* folder = std::getenv("TALLIS_SCREENSHOT_DIR");
    if (folder == nullptr || folder[0] == '\0')
        return true;
    // The window manager's frame is the smallest mapped top-level window that holds the
    // content; without one (no manager) the content alone is taken.
    int left = x, top = y, width = w, height = h;
    if (fConnection) {
        Display* display = fConnection->display;
        Window rootOut = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // A negative area means that no holding window has been met yet.
        long smallest = -1;
        if (XQueryTree(display, fConnection->root, &rootOut, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; i++) {
                XWindowAttributes frame;
                if (XGetWindowAttributes(display, children[i], &frame) == 0 ||
                    frame.map_state != IsViewable)
                    continue;
                // X gives the outer corner of a window but its width without the border, hence the
                // two borders: x = 10, width = 100 and a border of 1 end at 112.
                const int frameRight = frame.x + frame.width + 2 * frame.border_width;
                const int frameBottom = frame.y + frame.height + 2 * frame.border_width;
                const bool holds =
                    frame.x <= x && frame.y <= y && x + w <= frameRight && y + h <= frameBottom;
                const long area = long(frameRight - frame.x) * long(frameBottom - frame.y);
                if (holds && (smallest < 0 || area < smallest)) {
                    smallest = area;
                    left = frame.x;
                    top = frame.y;
                    width = frameRight - frame.x;
                    height = frameBottom - frame.y;
                }
            }
            if (children != nullptr)
                XFree(children);
        }
    }
    // The form is WIDTHxHEIGHT+LEFT+TOP: 640 by 480 at 10, 20 becomes "640x480+10+20".
    const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" +
                             std::to_string(left) + "+" + std::to_string(top);
    return Run({"import", "-window", "root", "-crop", crop, "+repage",
                std::string(folder) + "/" + name}) == 0;
}

// Runs the program on this display and waits for it. Returns its exit status, or -1 when it could
// not start, was ended by a signal or took longer than 60 seconds, in which case it is killed.
int XServer::Run(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    const pid_t pid = spawn(argv, Environment(), SpawnOptions(), nullptr);
    if (pid < 0)
        return -1;
    int status = 0;
    const bigtime_t deadline = system_time() + 60 * kSecond;
    while (!has_ended(pid, status)) {
        if (system_time() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(5000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts a program on this display and returns at once, with its id or -1. The id belongs to the
// caller, who reaps the program with WaitForExit or EndProgram.
pid_t XServer::Launch(const std::vector<std::string>& argv,
                      const std::vector<std::string>& extraEnvironment, bool quiet)
{
    if (argv.empty())
        return -1;
    std::vector<std::string> environment = Environment();
    for (const std::string& entry : extraEnvironment) {
        // Entries must have the form NAME=value. The name keeps its "=", so "A=b" replaces "A=c"
        // but not "AB=c". Of two extra entries with the same name the later one wins.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                                         [&](const std::string& each) {
                                             return each.compare(0, name.size(), name) == 0;
                                         }),
                          environment.end());
        environment.push_back(entry);
    }
    SpawnOptions options;
    // If /dev/null cannot be opened this is -1 as well, and the program simply keeps our output.
    const int nowhere = quiet ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    options.output = nowhere;
    const pid_t pid = spawn(argv, environment, options, nullptr);
    if (nowhere >= 0)
        close(nowhere);
    return pid;
}

// True means that the program is reaped and status is set; the id must not be used after that.
// False leaves it running, for another wait or EndProgram. The state is checked at least once,
// even with a deadline of 0.
bool XServer::WaitForExit(pid_t pid, double deadlineSeconds, int& status)
{
    const bigtime_t deadline = system_time() + bigtime_t(deadlineSeconds * kSecond);
    while (!has_ended(pid, status)) {
        if (system_time() >= deadline)
            return false;
        usleep(useconds_t(kPollInterval));
    }
    return true;
}

// Can block for five seconds or more if the program ignores SIGTERM. The -1 of a failed Launch is
// accepted and does nothing.
void XServer::EndProgram(pid_t pid)
{
    stop_process(pid);
}

// Sends the message a window manager sends for its close button, so the program can still refuse
// or ask first. True says that the message was sent, not that the window closed.
bool XServer::CloseWindow(unsigned long xid)
{
    if (fConnection == nullptr)
        return false;
    Display* display = fConnection->display;
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(xid);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const Status sent = XSendEvent(display, Window(xid), False, NoEventMask, &event);
    XFlush(display);
    return sent != 0;
}

// Gives the position of the content, not of its frame, in root coordinates, and the size without
// borders. The outputs are written only when every query has succeeded.
bool XServer::FindWindow(const std::string& title, unsigned long& xid, int& x, int& y, int& w,
                         int& h)
{
    if (!fConnection)
        return false;
    Display* display = fConnection->display;
    Window found = None;
    if (!fConnection->Find(fConnection->root, title, found))
        return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, found, &attributes) == 0)
        return false;
    Window child = None;
    int rootX = 0, rootY = 0;
    // The x and y among the attributes are relative to the parent, which under a manager is the
    // frame; translating the window's own 0, 0 gives its place on the screen.
    if (!XTranslateCoordinates(display, found, fConnection->root, 0, 0, &rootX, &rootY, &child))
        return false;
    xid = found;
    x = rootX;
    y = rootY;
    w = attributes.width;
    h = attributes.height;
    return true;
}

int XServer::CountWindows(const std::string& title)
{
    if (!fConnection)
        return 0;
    std::vector<Window> windows;
    // SIZE_MAX lifts the limit, so the whole tree is walked.
    fConnection->Collect(fConnection->root, title, windows, SIZE_MAX);
    return int(windows.size());
}

// Reads a property made of 32-bit items, at most the first 64; an xid of 0 means the root window.
// For text and other formats it returns false and leaves values empty.
bool XServer::WindowProperty(unsigned long xid, const std::string& name, std::vector<long>& values)
{
    values.clear();
    if (!fConnection)
        return false;
    Display* display = fConnection->display;
    // True looks the name up without creating it. If no client has ever used the name, no window
    // can have the property.
    const Atom property = XInternAtom(display, name.c_str(), True);
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Window window = xid != 0 ? Window(xid) : fConnection->root;
    if (XGetWindowProperty(display, window, property, 0, 64, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    // Xlib hands 32-bit items as longs.
    if (format == 32) {
        // A long is wider than 32 bits on 64-bit Linux, so reading the data as 32-bit integers
        // would go out of step after the first item.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    XFree(data);
    return format == 32;
}

bool XServer::RootProperty(const std::string& name, std::vector<long>& values)
{
    values.clear();
    return fConnection && WindowProperty(fConnection->root, name, values);
}

bool XServer::SetResources(const std::string& resources)
{
    if (!fConnection)
        return false;
    Display* display = fConnection->display;
    // Replaces the whole resource string, so settings from an earlier call that are to stay must
    // be given again.
    XChangeProperty(display, fConnection->root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    int(resources.size()));
    // Once the server has it, every program that connects afterwards reads it.
    XSync(display, False);
    return true;
}

// Repeats FindWindow every 20 ms until a mapped window has the title. It looks before it checks
// the time, so a deadline of 0 still makes one attempt.
bool XServer::WaitForWindow(const std::string& title, double deadlineSeconds, unsigned long& xid,
                            int& x, int& y, int& w, int& h)
{
    const bigtime_t deadline = system_time() + bigtime_t(deadlineSeconds * double(kSecond));
    for (;;) {
        if (FindWindow(title, xid, x, y, w, h))
            return true;
        if (system_time() >= deadline)
            return false;
        usleep(useconds_t(kPollInterval));
    }
}
