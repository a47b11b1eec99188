// The roster: addresses reach the desktop's opener as one argument each, unchanged, through a
// stand-in xdg-open; the helper is reaped and inherits nothing; and the running application
// answers for its own signature.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/app/BRoster.h"
#include "platform/storage/entry_paths.h"
#include "tests/platform/kernel/WaitFor.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Launches under this signature are expected to open addresses, yet
// OtherSignaturesAreNeitherRunningNorLaunchable expects the same signature to count as not
// running: opening an address leaves no team behind it.
const char kBrowser[] = "application/x-vnd.Be-NPOS";

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // Copies the file whole, newlines included. A file that cannot be opened inserts nothing, so
    // the caller gets an empty string and its comparison fails there.
    text << file.rdbuf();
    return text.str();
}

// Gives full paths in whatever order readdir has them, which is why callers compare multisets or
// counts. A folder that cannot be opened gives an empty list, and an empty prefix matches every
// entry, "." and ".." included.
std::vector<std::string> files_starting(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Anchored at the start of the name: "args." takes "args.812" but passes over ".args.812",
        // the name under which a run is still being written. A name shorter than the prefix simply
        // does not match.
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(folder + "/" + name);
    }
    closedir(dir);
    return names;
}

// Whether the process has gone entirely: a zombie still answers kill(pid, 0).
bool has_vanished(pid_t pid)
{
    // Signal 0 sends nothing and only checks the target. Testing for ESRCH matters because kill
    // also fails with EPERM, and then the process does exist.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// Whether this process has no child left (every one has ended and been reaped).
bool has_no_children()
{
    // Looks through /proc rather than calling waitpid, which would itself reap a child and so
    // compete with the reaper under test. Without /proc the answer is false, so a caller's wait
    // runs out instead of passing unproved.
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return false;
    bool none = true;
    while (struct dirent* entry = readdir(proc)) {
        // Process folders are named by number; entries such as "self" or "meminfo" are skipped.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // The program's name may itself hold spaces or ')', so the search below runs from the end
        // of the line. For "812 (my sh) S 40" what is left is " S 40", which gives state "S" and
        // parent 40.
        std::getline(stat, line);
        // The parent's id follows the state, which follows the name in parentheses.
        const size_t close = line.rfind(')');
        // A process that ended between the listing and the read gives an empty line. It has no
        // parenthesis to find and is passed over.
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long parent = 0;
        rest >> state >> parent;
        if (parent == long(getpid())) {
            none = false;
            break;
        }
    }
    closedir(proc);
    return none;
}

// PATH starts with a folder holding a stand-in xdg-open, which writes its argument count and
// its arguments, one per line, and the descriptors it holds, into a file per run.
class BrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string script = fBin / "xdg-open";
        // The stream is a temporary, so the script is flushed and closed before chmod. In the
        // script the order counts: the descriptors are listed first, then the arguments are
        // written under a hidden name and renamed, so an "args." file is whole when it appears and
        // its "fds." file is already there. The forced failures come last, so a helper that fails
        // still leaves its run. "$$", the shell's own pid, keeps the files of several runs apart.
        std::ofstream(script) << "#!/bin/sh\n"
                              << "out='" << fOut.Path() << "'\n"
                              << "ls /proc/$$/fd > \"$out/fds.$$\"\n"
                              << "{ printf '%s\\n' \"$#\"; printf '%s\\n' \"$@\"; } > "
                                 "\"$out/.args.$$\"\n"
                              << "mv \"$out/.args.$$\" \"$out/args.$$\"\n"
                              // Addresses that ask for it end the helper in failure.
                              << "case \"$1\" in\n"
                              << "*/exit/*) exit \"${1##*/exit/}\" ;;\n"
                              << "*/kill/*) kill -9 $$ ;;\n"
                              << "esac\n";
        ASSERT_EQ(0, chmod(script.c_str(), 0755));
        const char* path = getenv("PATH");
        fOldPath = path != nullptr ? path : "/usr/bin:/bin";
        SetPath(fBin.Path() + ":" + fOldPath);
    }

    void TearDown() override { SetPath(fOldPath); }

    static void SetPath(const std::string& path) { ASSERT_EQ(0, setenv("PATH", path.c_str(), 1)); }

    std::vector<std::string> Runs() const { return files_starting(fOut.Path(), "args."); }

    // The contents of each run's file, once count runs have written theirs.
    std::multiset<std::string> WaitForRuns(size_t count) const
    {
        // A wait that runs out is noted but does not stop here, so the caller's comparison shows
        // which runs did arrive. The folder is then read afresh, so a run beyond count can show up
        // as well.
        EXPECT_TRUE(WaitFor([&] { return Runs().size() >= count; }));
        std::multiset<std::string> contents;
        for (const std::string& run : Runs())
            contents.insert(read_file(run));
        return contents;
    }

    // Call it once the awaited runs are in place; a helper still writing would be counted with the
    // next launch. The empty prefix also lists "." and "..", which unlink refuses because they are
    // folders.
    void ClearRuns() const
    {
        for (const std::string& file : files_starting(fOut.Path(), ""))
            unlink(file.c_str());
    }

    // Builds the message form of a launch, where the first "argv" string is the program's name and
    // not an address. "argc" counts both strings, hence 2 for one address.
    static status_t LaunchWithArgv(const std::string& address, team_id* team = nullptr)
    {
        BMessage message(B_ARGV_RECEIVED);
        message.AddString("argv", "NetPositive");
        message.AddString("argv", address.c_str());
        message.AddInt32("argc", 2);
        return be_roster->Launch(kBrowser, &message, team);
    }

    TempFolder fBin;
    TempFolder fOut;
    std::string fOldPath;
};

TEST_F(BrowserTest, AddressArrivesAsOneArgumentUnchanged)
{
    // Spaces, quotes, shell substitutions and a newline would each come out altered if the address
    // passed through a shell or were split into words. "/--help" holds an option's text behind a
    // slash and must still be taken as a path.
    const std::string addresses[] = {
        "http://example.com/a b c",
        "https://example.com/?q='quoted' \"double\"; rm -rf /tmp/none; $(touch /tmp/x) `id`",
        "file:///tmp/two words/TallisSUM",
        "https://example.com/first line\nsecond line",
        "mailto:someone@example.com",
        "/an/absolute path/with -dash",
        "/--help",
    };
    for (const std::string& address : addresses) {
        ClearRuns();
        // Starts at -1 so that the check for a positive team shows that Launch filled it in.
        team_id team = -1;
        ASSERT_EQ(B_OK, LaunchWithArgv(address, &team)) << address;
        EXPECT_GT(team, 0);
        const std::multiset<std::string> runs = WaitForRuns(1);
        ASSERT_EQ(1u, runs.size()) << address;
        EXPECT_EQ("1\n" + address + "\n", *runs.begin());
    }
}

TEST_F(BrowserTest, ArgumentsAndRefsEachOpenOnce)
{
    // This form of Launch takes bare arguments with no program name in front, so both strings are
    // addresses and each gets a helper of its own.
    const char* const args[] = {"http://one.example/", "http://two.example/ x"};
    ASSERT_EQ(B_OK, be_roster->Launch(kBrowser, 2, args));
    EXPECT_EQ(
        (std::multiset<std::string>{"1\nhttp://one.example/\n", "1\nhttp://two.example/ x\n"}),
        WaitForRuns(2));
    // Once every opener started has ended, there were exactly two.
    EXPECT_TRUE(WaitFor(has_no_children));
    EXPECT_EQ(2u, Runs().size());

    ClearRuns();
    const std::string document = fOut / "help file";
    std::ofstream(document) << "help";
    entry_ref ref;
    // The document goes out as an entry_ref, so the roster has to turn it back into a path. The
    // expected argument is that plain path with its space, neither a file: address nor
    // percent-encoded.
    ASSERT_EQ(B_OK, get_ref_for_path(document.c_str(), &ref));
    BMessage refs(B_REFS_RECEIVED);
    refs.AddRef("refs", &ref);
    ASSERT_EQ(B_OK, be_roster->Launch(kBrowser, &refs));
    EXPECT_EQ(std::multiset<std::string>{"1\n" + document + "\n"}, WaitForRuns(1));
}

TEST_F(BrowserTest, RefusesWhatCouldBeTakenForAnOption)
{
    // Options, a relative path and the empty string come first, then strings whose scheme is not
    // one: a space inside it, nothing before the colon, a leading digit, or no colon at all.
    const char* refused[] = {
        "-e", "--help", "-", "relative/path", "", "ht tp://x", ":nothing", "9p://x", "example.com",
    };
    for (const char* address : refused)
        EXPECT_EQ(B_BAD_VALUE, LaunchWithArgv(address)) << address;
    // One bad address among good ones starts none of them.
    const char* const mixed[] = {"http://good.example/", "-bad"};
    EXPECT_EQ(B_BAD_VALUE, be_roster->Launch(kBrowser, 2, mixed));
    BMessage nothing(B_ARGV_RECEIVED);
    nothing.AddString("argv", "NetPositive");
    EXPECT_EQ(B_BAD_VALUE, be_roster->Launch(kBrowser, &nothing));
    // Strings past "argc" are not arguments.
    nothing.AddString("argv", "http://past.example/");
    nothing.AddInt32("argc", 1);
    EXPECT_EQ(B_BAD_VALUE, be_roster->Launch(kBrowser, &nothing));
    EXPECT_EQ(B_BAD_VALUE, be_roster->Launch(kBrowser, nullptr));

    // Only the one launch that passes reaches the opener.
    ASSERT_EQ(B_OK, LaunchWithArgv("http://good.example/"));
    // The refused launches came before this one, so a helper started by any of them could show up
    // here as an extra or different run.
    EXPECT_EQ(std::multiset<std::string>{"1\nhttp://good.example/\n"}, WaitForRuns(1));
}

TEST_F(BrowserTest, MissingOpenerIsAnErrorNotACrash)
{
    TempFolder empty;
    SetPath(empty.Path());
    EXPECT_EQ(B_LAUNCH_FAILED, LaunchWithArgv("http://example.com/"));
    const char* const args[] = {"http://example.com/"};
    EXPECT_EQ(B_LAUNCH_FAILED, be_roster->Launch(kBrowser, 1, args));
}

TEST_F(BrowserTest, HelperIsReapedAndInheritsNoneOfOurDescriptors)
{
    // A descriptor of the program's that was opened without close-on-exec.
    const int kLeaky = 57;
    const int opened = open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    // A descriptor made by dup2 does not have close-on-exec set, so it would pass to a helper
    // unless the roster closes it. The fixed number makes it easy to find in the helper's list.
    ASSERT_EQ(kLeaky, dup2(opened, kLeaky));
    close(opened);

    team_id team = -1;
    ASSERT_EQ(B_OK, LaunchWithArgv("http://example.com/", &team));
    // The script writes its descriptor list before its arguments, so once the run has appeared the
    // list below is complete.
    WaitForRuns(1);
    const std::vector<std::string> fds = files_starting(fOut.Path(), "fds.");
    ASSERT_EQ(1u, fds.size());
    std::istringstream listed(read_file(fds[0]));
    std::set<int> held;
    for (int fd; listed >> fd;)
        held.insert(fd);
    // Standard input must still be open, or the first file the helper opens would take number 0.
    // It also proves that the list was not simply empty.
    EXPECT_EQ(1u, held.count(0));
    EXPECT_EQ(0u, held.count(kLeaky));
    close(kLeaky);

    // Nobody in the test waits for it; only the roster's reaper can make it vanish.
    EXPECT_TRUE(WaitFor([&] { return has_vanished(team); }));
    siginfo_t info{};
    // WNOHANG keeps the call from blocking and WNOWAIT from reaping. For a child still there,
    // running or zombie, it would return 0; a failure means that the process is no longer ours to
    // wait for.
    EXPECT_NE(0, waitid(P_PID, id_t(team), &info, WEXITED | WNOHANG | WNOWAIT));
}

// A stand-in opener takes the addresses that pass, in order, and none that is refused; its
// answer is the launch's; with it removed, xdg-open is used again.
TEST_F(BrowserTest, AStandInOpenerTakesTheAddressesInsteadOfXdgOpen)
{
    std::vector<std::string> taken;
    status_t answer = B_OK;
    // The lambda holds references to this test's locals, so it has to be removed before they go.
    // The checks up to the removal are all EXPECTs, so a failing one cannot leave the test early
    // with the opener still set.
    BRoster::SetAddressOpener([&](const char* address) {
        taken.push_back(address);
        return answer;
    });
    const char* const args[] = {"http://one.example/", "/two words/TallisSUM"};
    EXPECT_EQ(B_OK, be_roster->Launch(kBrowser, 2, args));
    EXPECT_EQ(B_BAD_VALUE, LaunchWithArgv("-e"));
    answer = B_LAUNCH_FAILED;
    EXPECT_EQ(B_LAUNCH_FAILED, LaunchWithArgv("file:///three"));
    EXPECT_EQ(
        (std::vector<std::string>{"http://one.example/", "/two words/TallisSUM", "file:///three"}),
        taken);
    EXPECT_TRUE(Runs().empty());

    BRoster::SetAddressOpener(nullptr);
    ASSERT_EQ(B_OK, LaunchWithArgv("http://four.example/"));
    EXPECT_EQ(std::multiset<std::string>{"1\nhttp://four.example/\n"}, WaitForRuns(1));
    EXPECT_EQ(3u, taken.size());
}

const uint32 kEnded = 'ENDD';

// Keeps the address and status of every report of a helper's end that it is sent.
class ReportLooper : public BLooper
{
public:
    void MessageReceived(BMessage* message) override
    {
        if (message->what != kEnded) {
            BLooper::MessageReceived(message);
            return;
        }
        const char* address = "";
        int32 status = 0;
        const char* tag = "";
        message->FindString("address", &address);
        message->FindInt32("status", &status);
        message->FindString("tag", &tag);
        std::lock_guard<std::mutex> guard(fLock);
        fReports.insert(std::string(tag) + " " + address + " " + std::to_string(status));
    }

    // Hands out a copy made under the lock, since the test's thread asks while the looper's thread
    // may be inserting.
    std::multiset<std::string> Reports()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fReports;
    }

private:
    std::mutex fLock;
    std::multiset<std::string> fReports;
};

// A helper that ends in failure is told to the target with the report's own fields, its
// address and its status; one that succeeds is not.
TEST_F(BrowserTest, AHelperEndingInFailureIsReportedToTheTarget)
{
    ReportLooper* looper = new ReportLooper;
    looper->Run();
    BMessage report(kEnded);
    report.AddString("tag", "help");
    const char* const addresses[] = {"http://a.example/exit/1", "http://b.example/exit/3",
                                     "http://c.example/kill/", "http://d.example/fine"};
    for (const char* address : addresses) {
        BMessage message(B_ARGV_RECEIVED);
        message.AddString("argv", "NetPositive");
        message.AddString("argv", address);
        EXPECT_EQ(B_OK, be_roster->Launch(kBrowser, &message, BMessenger(looper), report))
            << address;
    }
    // A helper ended by a signal is reported as 128 plus the signal's number, as shells do:
    // SIGKILL is 9, so 137. The address ending in "fine" has no entry because its helper succeeds.
    const std::multiset<std::string> expected = {
        "help http://a.example/exit/1 1", "help http://b.example/exit/3 3",
        "help http://c.example/kill/ " + std::to_string(128 + SIGKILL)};
    EXPECT_TRUE(WaitFor([&] { return looper->Reports().size() >= expected.size(); }));
    // The comparison waits until all helpers have ended and four runs are on file, so the
    // successful helper is known to have run when its absence from the reports is checked.
    EXPECT_TRUE(WaitFor(has_no_children));
    EXPECT_TRUE(WaitFor([&] { return Runs().size() == 4; }));
    EXPECT_EQ(expected, looper->Reports());
    ASSERT_TRUE(looper->Lock());
    looper->Quit();

    // Without a helper there is nothing to report: the launch answers for itself.
    TempFolder empty;
    SetPath(empty.Path());
    BMessage message(B_ARGV_RECEIVED);
    message.AddString("argv", "NetPositive");
    message.AddString("argv", "http://e.example/");
    EXPECT_EQ(B_LAUNCH_FAILED, be_roster->Launch(kBrowser, &message, BMessenger(), report));
}

TEST(RosterTest, OtherSignaturesAreNeitherRunningNorLaunchable)
{
    EXPECT_EQ(B_LAUNCH_FAILED_APP_NOT_FOUND,
              be_roster->Launch("application/x-vnd.Nobody-Here", nullptr));
    // "x" is no address, yet the answer is not B_BAD_VALUE: for a signature that is not known, the
    // arguments do not decide the result.
    const char* const args[] = {"x"};
    EXPECT_EQ(B_LAUNCH_FAILED_APP_NOT_FOUND,
              be_roster->Launch("application/x-vnd.Nobody-Here", 1, args));
    EXPECT_FALSE(be_roster->IsRunning(kBrowser));
    app_info info;
    EXPECT_NE(B_OK, be_roster->GetAppInfo(kBrowser, &info));

    // Starts as B_OK so that the check below can pass only if the constructor writes its failure
    // here.
    status_t result = B_OK;
    BMessenger browser(kBrowser, -1, &result);
    EXPECT_FALSE(browser.IsValid());
    EXPECT_EQ(B_BAD_VALUE, result);
}

const char kOwnSignature[] = "application/x-vnd.Tallis-RosterTest";
const uint32 kProbe = 'PRBE';

// What the running application received.
struct Seen
{
    // Guards both lists: the application's thread adds to them while the test's thread counts and
    // reads.
    std::mutex lock;
    std::vector<uint32> codes;
    std::vector<std::vector<std::string>> argvs;

    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return codes.size() + argvs.size();
    }
};

class RecordingApp : public BApplication
{
public:
    // The application keeps a bare pointer, so the Seen must outlive it. The fixture ensures that
    // by joining the application's thread in TearDown.
    explicit RecordingApp(Seen* seen) : BApplication(kOwnSignature), fSeen(seen) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kProbe) {
            BApplication::MessageReceived(message);
            return;
        }
        std::lock_guard<std::mutex> guard(fSeen->lock);
        fSeen->codes.push_back(message->what);
    }

    void ArgvReceived(int32 argc, char** argv) override
    {
        std::lock_guard<std::mutex> guard(fSeen->lock);
        // Copies the strings out of argv, so nothing that is kept points into the caller's array.
        fSeen->argvs.emplace_back(argv, argv + argc);
    }

private:
    Seen* fSeen;
};

// Runs a RecordingApp on the in-memory screen, in a thread of its own.
class OwnSignatureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, setenv("TALLIS_DISPLAY", "headless", 1));
        std::atomic<bool> made{false};
        fThread = std::thread([this, &made] {
            BApplication::SetArguments({});
            BApplication* app = new RecordingApp(&fSeen);
            made = true;
            app->Run();
            delete app;
        });
        ASSERT_TRUE(WaitFor([&] { return made.load(); }));
        // Being constructed is not enough. The tests post to the application at once, so this also
        // waits until be_app is set and has a thread.
        ASSERT_TRUE(WaitFor([] { return be_app != nullptr && be_app->Thread() >= 0; }));
    }

    void TearDown() override
    {
        // The application belongs to the other thread, so it is asked to quit by message. The join
        // then covers its deletion too, after which nothing uses fSeen.
        be_app->PostMessage(B_QUIT_REQUESTED);
        fThread.join();
    }

    Seen fSeen;
    std::thread fThread;
};

TEST_F(OwnSignatureTest, LaunchingItselfHandsTheMessageToTheApplication)
{
    BMessage message(kProbe);
    team_id team = -1;
    EXPECT_EQ(B_ALREADY_RUNNING, be_roster->Launch(kOwnSignature, &message, &team));
    EXPECT_EQ(getpid(), team);
    ASSERT_TRUE(WaitFor([&] { return fSeen.Count() == 1; }));

    const char* const args[] = {"one", "two words"};
    // The signature differs from the application's in case only and must still find it.
    EXPECT_EQ(B_ALREADY_RUNNING, be_roster->Launch("APPLICATION/x-vnd.tallis-rostertest", 2, args));
    ASSERT_TRUE(WaitFor([&] { return fSeen.Count() == 2; }));
    // Taken after the waits, because Count() locks the same mutex, which is not recursive; holding
    // it across WaitFor would deadlock.
    std::lock_guard<std::mutex> guard(fSeen.lock);
    ASSERT_EQ(1u, fSeen.argvs.size());
    // Two arguments arrive as three strings: index 0 is an entry put before them, so the ones that
    // were sent start at 1.
    ASSERT_EQ(3u, fSeen.argvs[0].size());
    EXPECT_EQ("one", fSeen.argvs[0][1]);
    EXPECT_EQ("two words", fSeen.argvs[0][2]);
}

TEST_F(OwnSignatureTest, ItsOwnSignatureIsRunningAndReachable)
{
    EXPECT_TRUE(be_roster->IsRunning(kOwnSignature));
    app_info info;
    ASSERT_EQ(B_OK, be_roster->GetAppInfo(kOwnSignature, &info));
    EXPECT_STREQ(kOwnSignature, info.signature);
    // The test executable declares no flags: it may run any number of times.
    EXPECT_EQ(uint32(B_MULTIPLE_LAUNCH), info.flags & B_LAUNCH_MASK);

    status_t result = B_ERROR;
    BMessenger messenger(kOwnSignature, -1, &result);
    EXPECT_EQ(B_OK, result);
    ASSERT_TRUE(messenger.IsValid());
    EXPECT_EQ(BMessenger(be_app), messenger);
    ASSERT_EQ(B_OK, messenger.SendMessage(kProbe));
    EXPECT_TRUE(WaitFor([&] { return fSeen.Count() == 1; }));

    // The signature is right but the team is not this process, so the messenger must not fall back
    // to matching by signature alone.
    BMessenger otherTeam(kOwnSignature, getpid() + 1, &result);
    EXPECT_FALSE(otherTeam.IsValid());
    EXPECT_EQ(B_BAD_VALUE, result);
}

} // namespace
