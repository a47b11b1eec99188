// One instance per user: the request's framing and limits, the socket's folder and name, and
// claiming, handing over to and replacing an instance, in this process and across launches of
// a small one-instance program.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppLinkRequest.h"
#include "platform/app/SingleInstance.h"
#include "tests/platform/kernel/WaitFor.h"
#include "tests/platform/storage/StorageTestSupport.h"

// POSIX leaves this declaration to the program. ProbeLaunchTest::Launch walks the array to pass
// the environment on to the probe.
extern char** environ;

namespace {

const char kSignature[] = "application/x-vnd.Tallis-SingleInstanceTest";

// Puts the highest byte first: 100 becomes the bytes 0, 0, 0, 100. The tests build their frames
// with this, apart from the code under test, so a change of byte order there shows up here.
std::string put_uint32(uint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    return std::string(bytes, 4);
}

// A string travels as its length followed by its bytes, with no terminator: "/a" is the length 2
// and then two bytes, six in all.
std::string string_entry(const std::string& text)
{
    return put_uint32(uint32(text.size())) + text;
}

TEST(AppLinkRequestTest, RoundTripsDocumentsAndArgumentsByteForByte)
{
    AppLinkRequest request;
    ASSERT_EQ(B_OK, request.AddDocument("/tmp/a folder/it's \"one\"; $(x)\nline.tals"));
    ASSERT_EQ(B_OK, request.AddDocument("/b"));
    // An argument may be empty, though a document may not: a document has to be an absolute path.
    ASSERT_EQ(B_OK, request.AddArgument(""));
    ASSERT_EQ(B_OK, request.AddArgument("--flag=\xC3\xA9\t\n"));
    std::string frame;
    ASSERT_EQ(B_OK, request.Encode(&frame));

    uint32 size = 0;
    ASSERT_EQ(B_OK, AppLinkRequest::ReadHeader(frame.data(), AppLinkRequest::kHeaderSize, &size));
    // The size in the header covers the payload alone. A reader can therefore take the fixed-size
    // header first and learn from it how many bytes are still to come.
    EXPECT_EQ(frame.size() - AppLinkRequest::kHeaderSize, size);
    AppLinkRequest decoded;
    ASSERT_EQ(B_OK,
              AppLinkRequest::Decode(frame.data() + AppLinkRequest::kHeaderSize, size, &decoded));
    EXPECT_EQ(request.Documents(), decoded.Documents());
    EXPECT_EQ(request.Arguments(), decoded.Arguments());
}

TEST(AppLinkRequestTest, RefusesWhatCannotTravel)
{
    AppLinkRequest request;
    EXPECT_EQ(B_BAD_VALUE, request.AddDocument(""));
    EXPECT_EQ(B_BAD_VALUE, request.AddDocument("relative/doc.tals"));
    // The length is given because the literal alone would end at its zero byte and become "/a", a
    // valid document.
    EXPECT_EQ(B_BAD_VALUE, request.AddDocument(std::string("/a\0b", 4)));
    EXPECT_EQ(B_BAD_VALUE, request.AddArgument(std::string("a\0b", 3)));
    EXPECT_EQ(B_BAD_VALUE,
              request.AddArgument(std::string(AppLinkRequest::kMaxStringLength + 1, 'x')));
    EXPECT_EQ(B_OK, request.AddArgument(std::string(AppLinkRequest::kMaxStringLength, 'x')));
    // The refused strings left nothing behind. Only the argument of exactly kMaxStringLength bytes
    // was kept, so that limit is inclusive.
    EXPECT_TRUE(request.Documents().empty());
    EXPECT_EQ(1u, request.Arguments().size());

    AppLinkRequest many;
    // The loop runs one past the limit on purpose. Adding does not check the number of entries, so
    // each call succeeds and it is Encode that refuses the request.
    for (uint32 i = 0; i <= AppLinkRequest::kMaxEntries; i++)
        ASSERT_EQ(B_OK, many.AddArgument("x"));
    std::string frame;
    EXPECT_EQ(B_BAD_VALUE, many.Encode(&frame));
}

TEST(AppLinkRequestTest, HeaderChecksMagicAndLimit)
{
    struct Case
    {
        const char* what;
        std::string header;
        status_t expected;
    };
    // kMaxPayload itself passes and one byte more does not. A size out of range is B_BAD_VALUE,
    // while a wrong magic or a header cut to seven bytes is B_BAD_DATA.
    const Case cases[] = {
        {"empty payload", std::string("ALK1") + put_uint32(0), B_OK},
        {"largest payload", std::string("ALK1") + put_uint32(AppLinkRequest::kMaxPayload), B_OK},
        {"one byte too large", std::string("ALK1") + put_uint32(AppLinkRequest::kMaxPayload + 1),
         B_BAD_VALUE},
        {"huge", std::string("ALK1") + put_uint32(0xFFFFFFFFu), B_BAD_VALUE},
        {"wrong magic", std::string("ALK2") + put_uint32(8), B_BAD_DATA},
        {"short", std::string("ALK1") + put_uint32(8).substr(0, 3), B_BAD_DATA},
    };
    for (const Case& each : cases) {
        // An arbitrary mark: a refused header must leave the caller's size as it was, so it cannot
        // be mistaken for a length to read.
        uint32 size = 12345;
        EXPECT_EQ(each.expected,
                  AppLinkRequest::ReadHeader(each.header.data(), each.header.size(), &size))
            << each.what;
        if (each.expected != B_OK) {
            EXPECT_EQ(12345u, size) << each.what;
        }
    }
}

TEST(AppLinkRequestTest, DecodeRefusesMalformedPayloads)
{
    // A count of zero entries. A payload is the documents' count and entries followed by the
    // arguments' count and entries, so two of these make the smallest valid one.
    const std::string none = put_uint32(0);
    struct Case
    {
        const char* what;
        std::string payload;
    };
    // Each payload breaks one rule. The string of 100 bytes has eight bytes after its length, and
    // the count of 3 is followed by a single entry. The string over the limit really brings all
    // its bytes, so the limit alone can be what refuses it.
    const Case cases[] = {
        {"nothing at all", ""},
        {"documents but no argument count", none},
        {"count cut short", std::string("\0\0", 2)},
        {"string longer than the payload", put_uint32(1) + put_uint32(100) + "/abc" + none},
        {"string over the limit", none + put_uint32(1) +
                                      put_uint32(AppLinkRequest::kMaxStringLength + 1) +
                                      std::string(AppLinkRequest::kMaxStringLength + 1, 'x')},
        {"count over the limit", put_uint32(AppLinkRequest::kMaxEntries + 1) + none},
        {"count larger than what follows", put_uint32(3) + string_entry("/a") + none},
        {"relative document", put_uint32(1) + string_entry("doc.tals") + none},
        {"empty document", put_uint32(1) + string_entry("") + none},
        {"zero byte in a document", put_uint32(1) + string_entry(std::string("/a\0b", 4)) + none},
        {"zero byte in an argument", none + put_uint32(1) + string_entry(std::string("a\0", 2))},
        {"bytes left over", none + none + "x"},
    };
    for (const Case& each : cases) {
        AppLinkRequest request;
        // Filled beforehand to show that Decode leaves the caller's request alone when it fails,
        // rather than handing back half of a bad payload.
        ASSERT_EQ(B_OK, request.AddArgument("untouched"));
        EXPECT_EQ(B_BAD_DATA,
                  AppLinkRequest::Decode(each.payload.data(), each.payload.size(), &request))
            << each.what;
        EXPECT_EQ(std::vector<std::string>{"untouched"}, request.Arguments()) << each.what;
    }

    AppLinkRequest empty;
    const std::string valid = none + none;
    EXPECT_EQ(B_OK, AppLinkRequest::Decode(valid.data(), valid.size(), &empty));
}

TEST(SingleInstanceNameTest, SignatureBecomesOneSafeFileName)
{
    struct Case
    {
        const char* signature;
        const char* name;
    };
    // Letters are lowered, so spellings that differ in case share a socket. A slash, a space and
    // each byte outside ASCII become an underscore: "app/" with a two-byte letter ends in three. A
    // leading dot gets an underscore in front, and an empty signature becomes one, so the result
    // is never empty, "." or "..".
    const Case cases[] = {
        {"application/x-vnd.Plumbrook.TALS", "application_x-vnd.plumbrook.tals"},
        {"application/x-vnd.plumbrook.tals", "application_x-vnd.plumbrook.tals"},
        {"a/../../b c", "a_.._.._b_c"},
        {"..", "_.."},
        {"", "_"},
        {"app/\xC3\xA9", "app___"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.name, SingleInstance::SocketName(each.signature)) << each.signature;
}

// The folder that PrivateFolder is expected to use, named by the effective user id: for user 1000
// it ends in "/applink-1000".
std::string private_folder_of(const TempFolder& base)
{
    return base.Path() + "/applink-" + std::to_string(geteuid());
}

TEST(SingleInstanceFolderTest, PrivateFolderIsMadeOwnerOnly)
{
    TempFolder base;
    std::string folder;
    ASSERT_EQ(B_OK, SingleInstance::PrivateFolder(base.Path(), &folder));
    EXPECT_EQ(private_folder_of(base), folder);
    struct stat info;
    // lstat does not follow links, so a link to a proper folder would fail the S_ISDIR check.
    ASSERT_EQ(0, lstat(folder.c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask takes in the setuid, setgid and sticky bits too, so the mode must be exactly 0700
    // and not merely closed to others.
    EXPECT_EQ(0700u, info.st_mode & 07777);
    // A second look accepts what the first made.
    EXPECT_EQ(B_OK, SingleInstance::PrivateFolder(base.Path(), &folder));
}

TEST(SingleInstanceFolderTest, RefusesAFolderItDidNotMake)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path, const TempFolder& base)> make;
    };
    const Case cases[] = {
        {"mode 0755", [](const std::string& path,
                         const TempFolder&) { ASSERT_EQ(0, mkdir(path.c_str(), 0755)); }},
        {"mode 0770",
         [](const std::string& path, const TempFolder&) {
             ASSERT_EQ(0, mkdir(path.c_str(), 0700));
             // mkdir's mode is cut by the umask: under 022, 0770 would become 0750. chmod is not,
             // so the folder gets the very mode that the case names.
             ASSERT_EQ(0, chmod(path.c_str(), 0770));
         }},
        {"a link to a good folder",
         [](const std::string& path, const TempFolder& base) {
             // The target is a folder that would pass on its own, so the link is the one thing
             // left to refuse.
             const std::string target = base / "elsewhere";
             ASSERT_EQ(0, mkdir(target.c_str(), 0700));
             ASSERT_EQ(0, symlink(target.c_str(), path.c_str()));
         }},
        {"a plain file",
         [](const std::string& path, const TempFolder&) {
             std::ofstream(path) << "x";
             // The file has the owner and mode that a good folder would have, so the refusal must
             // come from its type.
             ASSERT_EQ(0, chmod(path.c_str(), 0700));
         }},
        {"another owner",
         [](const std::string& path, const TempFolder&) {
             ASSERT_EQ(0, mkdir(path.c_str(), 0700));
             ASSERT_EQ(0, chown(path.c_str(), geteuid() + 1, getegid()));
         }},
    };
    for (const Case& each : cases) {
        // Only root can give a folder away.
        if (std::string(each.what) == "another owner" && geteuid() != 0)
            continue;
        TempFolder base;
        each.make(private_folder_of(base), base);
        // A refused folder must not reach the caller, who might otherwise bind a socket there in
        // spite of the error.
        std::string folder = "unchanged";
        EXPECT_EQ(B_NOT_ALLOWED, SingleInstance::PrivateFolder(base.Path(), &folder)) << each.what;
        EXPECT_EQ("unchanged", folder) << each.what;
    }
}

// Points XDG_RUNTIME_DIR at a folder of the test's own for its whole run.
class RuntimeFolderTest : public ::testing::Test
{
protected:
    // The fixture works out the socket's path from fRuntime and an instance from this variable, so
    // it has to be set before a test makes its first instance.
    void SetUp() override { fEnvironment.Set("XDG_RUNTIME_DIR", fRuntime.Path().c_str()); }

    std::string SocketPath() const { return fRuntime / SingleInstance::SocketName(kSignature); }

    TempFolder fRuntime;
    Environment fEnvironment;
};

// What a serving instance received.
struct Received
{
    // Guards requests, which the serving thread fills while the test's thread counts. accept is
    // atomic and needs no lock.
    std::mutex lock;
    std::vector<AppLinkRequest> requests;
    std::atomic<bool> accept{true};

    // The function it returns holds a pointer to this Received, which must therefore outlive the
    // serving. The request is recorded before the answer is given, so refused requests are counted
    // too; the bool is what decides between accepted and refused.
    SingleInstance::Delivery Delivery()
    {
        return [this](const AppLinkRequest& request) {
            std::lock_guard<std::mutex> guard(lock);
            requests.push_back(request);
            return accept.load();
        };
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return requests.size();
    }
};

// Ten seconds in microseconds, for claims that are meant to succeed: long enough that a slow
// machine does not turn them into kAlone.
const bigtime_t kGenerous = 10000000;

TEST_F(RuntimeFolderTest, SecondClaimHandsItsRequestToTheFirst)
{
    // Declared first, so it outlives the serving thread.
    Received received;
    SingleInstance first(kSignature);
    EXPECT_EQ(SocketPath(), first.SocketPath());
    // Becoming primary and answering others are separate steps: Claim settles who the instance is,
    // and StartServing begins the deliveries.
    ASSERT_EQ(SingleInstance::kPrimary, first.Claim(AppLinkRequest(), kGenerous));
    ASSERT_EQ(B_OK, first.StartServing(received.Delivery()));

    AppLinkRequest request;
    ASSERT_EQ(B_OK, request.AddDocument("/some/doc.tals"));
    ASSERT_EQ(B_OK, request.AddArgument("-x"));
    SingleInstance second(kSignature);
    EXPECT_EQ(SingleInstance::kHandedOver, second.Claim(request, kGenerous));
    EXPECT_FALSE(second.IsPrimary());
    // No wait is needed: kHandedOver comes back only after the first instance has answered, and
    // Received records a request before it answers.
    ASSERT_EQ(1u, received.Count());
    EXPECT_EQ(request.Documents(), received.requests[0].Documents());
    EXPECT_EQ(request.Arguments(), received.requests[0].Arguments());

    first.Stop();
    struct stat info;
    EXPECT_NE(0, lstat(SocketPath().c_str(), &info)) << "the socket is removed at the end";
    SingleInstance third(kSignature);
    EXPECT_EQ(SingleInstance::kPrimary, third.Claim(AppLinkRequest(), kGenerous));
}

// Gives a descriptor that the caller closes, or -1. Without listen the path exists but connections
// to it are refused, just as with the socket of an ended process. The path is cut to fit sun_path
// and always ends in a zero byte.
int bind_socket_at(const std::string& path, bool listening)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        return -1;
    if (listening && listen(fd, 4) != 0)
        return -1;
    return fd;
}

TEST_F(RuntimeFolderTest, StaleSocketOfAnEndedInstanceIsReplaced)
{
    // A socket file that nobody listens on any more, as a killed instance leaves it.
    const int dead = bind_socket_at(SocketPath(), false);
    ASSERT_GE(dead, 0);
    // Closing the descriptor does not remove the file that bind made, so the path stays, with
    // nothing behind it.
    close(dead);

    Received received;
    SingleInstance instance(kSignature);
    ASSERT_EQ(SingleInstance::kPrimary, instance.Claim(AppLinkRequest(), kGenerous));
    // The new socket is a live one: a later launch reaches this instance through it.
    ASSERT_EQ(B_OK, instance.StartServing(received.Delivery()));
    SingleInstance later(kSignature);
    EXPECT_EQ(SingleInstance::kHandedOver, later.Claim(AppLinkRequest(), kGenerous));
}

TEST_F(RuntimeFolderTest, InstanceThatNeverAnswersLeavesTheLaunchOnItsOwn)
{
    // Listening, but never accepting: a hung instance.
    const int hung = bind_socket_at(SocketPath(), true);
    ASSERT_GE(hung, 0);
    SingleInstance launch(kSignature);
    // The kernel completes the connection from the backlog without any accept, so connecting
    // succeeds and it is the answer that does not come. The claim gives up after 0.3 seconds.
    EXPECT_EQ(SingleInstance::kAlone, launch.Claim(AppLinkRequest(), 300000));
    EXPECT_FALSE(launch.IsPrimary());
    struct stat info;
    EXPECT_EQ(0, lstat(SocketPath().c_str(), &info)) << "a live socket is never replaced";
    close(hung);
}

TEST_F(RuntimeFolderTest, RefusedRequestIsNotTakenForHandedOver)
{
    Received received;
    // Set before serving starts, so the first request delivered is already refused.
    received.accept = false;
    SingleInstance first(kSignature);
    ASSERT_EQ(SingleInstance::kPrimary, first.Claim(AppLinkRequest(), kGenerous));
    ASSERT_EQ(B_OK, first.StartServing(received.Delivery()));
    SingleInstance second(kSignature);
    EXPECT_EQ(SingleInstance::kAlone, second.Claim(AppLinkRequest(), 300000));
    // The request did arrive and was turned down. At least one is asked for, not exactly one,
    // which leaves open how often a claim tries within its time.
    EXPECT_GE(received.Count(), 1u);
}

// Sends raw bytes to the instance and gives its one-byte answer, or 0 when it closed without.
// A peer that is done writing says so, so a short request is refused at once.
char answer_to(const std::string& path, const std::string& bytes, bool doneWriting = true)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return 0;
    }
    // With MSG_NOSIGNAL, a peer that has already closed makes send fail instead of ending the test
    // program by SIGPIPE.
    if (!bytes.empty())
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closes the writing half alone, so the answer can still be read. The peer sees the end of the
    // stream and need not wait for bytes that will not come.
    if (doneWriting)
        shutdown(fd, SHUT_WR);
    char answer = 0;
    if (recv(fd, &answer, 1, 0) != 1)
        answer = 0;
    close(fd);
    return answer;
}

TEST_F(RuntimeFolderTest, MalformedRequestsAreRefusedAndServingGoesOn)
{
    Received received;
    SingleInstance instance(kSignature);
    ASSERT_EQ(SingleInstance::kPrimary, instance.Claim(AppLinkRequest(), kGenerous));

    AppLinkRequest good;
    ASSERT_EQ(B_OK, good.AddDocument("/doc"));
    std::string frame;
    ASSERT_EQ(B_OK, good.Encode(&frame));
    AppLinkRequest abandoned;
    ASSERT_EQ(B_OK, abandoned.AddDocument("/abandoned"));
    std::string abandonedFrame;
    ASSERT_EQ(B_OK, abandoned.Encode(&abandonedFrame));
    // A whole request from a launch that stopped waiting (it hung up before it was served) is
    // not delivered: that launch runs on its own with its documents. It waits in the backlog
    // until serving starts, so it is surely gone by the time it is read.
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof(address.sun_path), "%s", SocketPath().c_str());
        ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        ASSERT_EQ(ssize_t(abandonedFrame.size()),
                  send(fd, abandonedFrame.data(), abandonedFrame.size(), MSG_NOSIGNAL));
        close(fd);
    }
    ASSERT_EQ(B_OK, instance.StartServing(received.Delivery()));
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The rest of each frame is kept valid where it can be. The cut one promises two bytes more
    // than it sends, and the bad payload is four bytes that announce seven documents and bring
    // none.
    const Case cases[] = {
        {"nothing", ""},
        {"wrong magic", "XXXX" + frame.substr(4)},
        {"oversized", std::string("ALK1") + put_uint32(AppLinkRequest::kMaxPayload + 1)},
        {"cut short", frame.substr(0, frame.size() - 2)},
        {"bad payload", std::string("ALK1") + put_uint32(4) + put_uint32(7)},
    };
    for (const Case& each : cases)
        EXPECT_EQ(AppLinkRequest::kRefused, answer_to(SocketPath(), each.bytes)) << each.what;
    // Covers the abandoned request as well. It was first in the backlog, so it has been dealt with
    // before any of the cases above was answered.
    EXPECT_EQ(0u, received.Count());
    // Requests are served one at a time, in order: the good one comes after all of the above.
    EXPECT_EQ(AppLinkRequest::kAccepted, answer_to(SocketPath(), frame, false));
    ASSERT_EQ(1u, received.Count());
    EXPECT_EQ(good.Documents(), received.requests[0].Documents());
}

TEST_F(RuntimeFolderTest, ClaimsAtTheSameMomentEndAsOneInstance)
{
    const int kLaunches = 8;
    // Declared before the instances, so it is destroyed after them and the serving thread does not
    // deliver into a dead object.
    Received received;
    // The instances live until the test ends and not just as long as their threads: the one that
    // becomes primary must go on serving while the others hand over.
    std::vector<std::unique_ptr<SingleInstance>> instances;
    for (int i = 0; i < kLaunches; i++)
        instances.emplace_back(new SingleInstance(kSignature));
    // Sized beforehand, so each thread writes to an element of its own and nothing moves. The
    // joins below make the results readable without a lock.
    std::vector<SingleInstance::claim_result> results(kLaunches, SingleInstance::kAlone);
    std::atomic<int> waiting{kLaunches};
    std::vector<std::thread> threads;
    for (int i = 0; i < kLaunches; i++) {
        threads.emplace_back([&, i] {
            AppLinkRequest request;
            request.AddArgument(std::to_string(i));
            // A starting gate: each thread counts itself off and spins until the counter is zero,
            // so the eight claims begin as close together as possible.
            waiting--;
            while (waiting.load() > 0) {
            }
            results[size_t(i)] = instances[size_t(i)]->Claim(request, kGenerous);
            // Requests from the other threads may arrive between the claim and this call; they
            // must wait for it and not fail.
            if (results[size_t(i)] == SingleInstance::kPrimary)
                instances[size_t(i)]->StartServing(received.Delivery());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    int primaries = 0;
    int handed = 0;
    for (SingleInstance::claim_result result : results) {
        primaries += result == SingleInstance::kPrimary;
        handed += result == SingleInstance::kHandedOver;
    }
    EXPECT_EQ(1, primaries);
    EXPECT_EQ(kLaunches - 1, handed);
    // The primary's own request is not delivered through the socket, so eight launches make seven
    // deliveries.
    EXPECT_EQ(size_t(kLaunches - 1), received.Count());
}

// Another user's uid, for the tests that give a folder or a socket away (only root can).
const uid_t kOtherUser = 65534;

// Whether a connection waits in the listener's queue.
bool has_pending_connection(int listener)
{
    // A timeout of zero looks once and returns. Nothing is accepted, so the queue stays as it was.
    pollfd ready{listener, POLLIN, 0};
    return poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0;
}

ino_t inode_of(const std::string& path)
{
    // Returns 0 when nothing is at the path. Otherwise comparing the number before and after a
    // claim shows whether the file there is still the same one, which its mere existence would
    // not.
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A runtime folder that another user owns, or that other users may write to, could hold their
// socket under our name: a launch there hands nothing over, binds nothing and removes nothing.
TEST_F(RuntimeFolderTest, LaunchInAFolderThatIsNotTheUsersOwnRunsAloneAndTouchesNothing)
{
    struct Case
    {
        const char* what;
        mode_t mode;
        bool givenAway;
        const char* reason;
    };
    // Each reason must appear in AloneReason(), with the mode in octal as four digits. The sticky
    // bit in 1777 does not help: it limits who may delete, but others can still create a socket
    // under the expected name.
    const Case cases[] = {
        {"another user's", 0700, true, "belongs to user 65534"},
        {"writable by the group", 0770, false, "may be written by other users (mode 0770)"},
        {"writable by everyone", 0777, false, "may be written by other users (mode 0777)"},
        {"shared like /tmp", 01777, false, "may be written by other users (mode 1777)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        if (each.givenAway && geteuid() != 0)
            continue;
        TempFolder folder;
        fEnvironment.Set("XDG_RUNTIME_DIR", folder.Path().c_str());
        const std::string socketPath = folder / SingleInstance::SocketName(kSignature);
        // First with nothing there: the launch makes no socket of its own either.
        {
            // The instance is made while the folder is still good and claims after it has been
            // spoiled, so the folder has to be judged by Claim. The second launch below is made
            // with the folder already bad.
            SingleInstance launch(kSignature);
            ASSERT_EQ(0, chmod(folder.Path().c_str(), each.mode));
            if (each.givenAway) {
                ASSERT_EQ(0, chown(folder.Path().c_str(), kOtherUser, kOtherUser));
            }
            AppLinkRequest request;
            ASSERT_EQ(B_OK, request.AddDocument("/secret/plans.tals"));
            EXPECT_EQ(SingleInstance::kAlone, launch.Claim(request, kGenerous));
            EXPECT_FALSE(launch.IsPrimary());
            EXPECT_NE(std::string::npos, launch.AloneReason().find(folder.Path()))
                << launch.AloneReason();
            EXPECT_NE(std::string::npos, launch.AloneReason().find(each.reason))
                << launch.AloneReason();
            EXPECT_EQ(0u, inode_of(socketPath));
            // The lock file beside the socket counts too: a launch on its own leaves nothing at
            // all in the folder.
            EXPECT_EQ(0u, inode_of(socketPath + ".lock"));
        }
        // Then with a socket that someone else bound there first: nothing reaches it, and it
        // stays.
        if (each.givenAway) {
            ASSERT_EQ(0, chown(folder.Path().c_str(), geteuid(), getegid()));
        }
        const int standIn = bind_socket_at(socketPath, true);
        ASSERT_GE(standIn, 0);
        const ino_t bound = inode_of(socketPath);
        if (each.givenAway) {
            ASSERT_EQ(0, chown(folder.Path().c_str(), kOtherUser, kOtherUser));
        }
        SingleInstance launch(kSignature);
        EXPECT_EQ(SingleInstance::kAlone, launch.Claim(AppLinkRequest(), kGenerous));
        // A connection would stay in the listener's queue even after the launch had hung up, so an
        // empty queue shows that none was made.
        EXPECT_FALSE(has_pending_connection(standIn)) << "the launch connected to it";
        EXPECT_EQ(bound, inode_of(socketPath));
        close(standIn);
    }
}

// Binds a socket at the path as this process's user, then listens as another user: whoever
// connects sees the other user's credentials (they are taken as the socket starts to listen).
// The child tells over the pipe when it listens, then how many bytes its one peer sent.
pid_t serve_as_other_user(const std::string& path, int report)
{
    // The parent returns at once with the child's pid, or -1. The child leaves through _exit on
    // every path, so it runs none of the parent's remaining tests or exit handlers.
    const pid_t child = fork();
    if (child != 0)
        return child;
    // Ends the child after a minute if no peer comes, since accept would otherwise block for good
    // and the parent's waitpid with it.
    alarm(60);
    const int fd = bind_socket_at(path, false);
    // The order is forced: the socket is bound while the process may still write to the folder,
    // and the group changes before the user, because setgid is no longer permitted once root is
    // given up.
    if (fd < 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0 || listen(fd, 4) != 0)
        _exit(2);
    const char listening = 'L';
    if (write(report, &listening, 1) != 1)
        _exit(3);
    const int peer = accept(fd, nullptr, nullptr);
    uint32 count = 0;
    char buffer[256];
    // Reads until the peer hangs up, so the count is final: 0 means that the launch connected and
    // left without sending a byte.
    for (ssize_t got; (got = read(peer, buffer, sizeof(buffer))) > 0;)
        count += uint32(got);
    if (write(report, &count, sizeof(count)) != ssize_t(sizeof(count)))
        _exit(3);
    _exit(0);
}

TEST_F(RuntimeFolderTest, SocketOfAnotherUserIsNeitherHandedToNorReplaced)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run a process as another user";
    int report[2];
    ASSERT_EQ(0, pipe2(report, O_CLOEXEC));
    const pid_t other = serve_as_other_user(SocketPath(), report[1]);
    ASSERT_GT(other, 0);
    // With its own copy of the writing end closed, the parent's reads end if the child dies,
    // instead of blocking for ever.
    close(report[1]);
    char listening = 0;
    ASSERT_EQ(1, read(report[0], &listening, 1));
    const ino_t bound = inode_of(SocketPath());

    AppLinkRequest request;
    ASSERT_EQ(B_OK, request.AddDocument("/secret/plans.tals"));
    SingleInstance launch(kSignature);
    EXPECT_EQ(SingleInstance::kAlone, launch.Claim(request, kGenerous));
    EXPECT_NE(std::string::npos, launch.AloneReason().find("is served by user 65534"))
        << launch.AloneReason();
    uint32 received = 12345;
    // Blocks until the child has seen its peer hang up, so the number covers all that the launch
    // sent. The start value of 12345 keeps a failed read from passing as zero.
    EXPECT_EQ(ssize_t(sizeof(received)), read(report[0], &received, sizeof(received)));
    EXPECT_EQ(0u, received) << "the request went to the other user";
    EXPECT_EQ(bound, inode_of(SocketPath()));
    int status = 0;
    // Reaps the child, which also settles that nobody listens on the socket any more, as the
    // second half of the test needs.
    EXPECT_EQ(other, waitpid(other, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(report[0]);

    // Its socket with nobody listening any more is still not ours to replace.
    ASSERT_EQ(0, lchown(SocketPath().c_str(), kOtherUser, kOtherUser));
    SingleInstance later(kSignature);
    // A dead socket of our own would be replaced and the launch would become primary. Here the
    // file's owner decides, and the reason says "belongs to" where the live socket gave "is served
    // by".
    EXPECT_EQ(SingleInstance::kAlone, later.Claim(AppLinkRequest(), kGenerous));
    EXPECT_NE(std::string::npos, later.AloneReason().find("belongs to user 65534"))
        << later.AloneReason();
    EXPECT_EQ(bound, inode_of(SocketPath()));
}

// Peers of our own user that connect and say nothing are each given their time, all at once:
// a real launch behind them is served at once.
TEST_F(RuntimeFolderTest, SilentPeersDoNotHoldUpTheNextRequest)
{
    Received received;
    SingleInstance instance(kSignature);
    ASSERT_EQ(SingleInstance::kPrimary, instance.Claim(AppLinkRequest(), kGenerous));
    ASSERT_EQ(B_OK, instance.StartServing(received.Delivery()));
    std::vector<int> silent;
    for (int i = 0; i < 3; i++) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof(address.sun_path), "%s", SocketPath().c_str());
        ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        silent.push_back(fd);
    }
    // One more sends a long request a byte at a time, slower than its time allows.
    AppLinkRequest slow;
    // The frame is more than 401 bytes, and up to 50 ms pass after each one, so sending it all
    // would take over twenty seconds. No single pause is long, so the instance has to limit the
    // whole request and not just each read.
    ASSERT_EQ(B_OK, slow.AddDocument("/" + std::string(400, 's')));
    std::string slowFrame;
    ASSERT_EQ(B_OK, slow.Encode(&slowFrame));
    const int trickling = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof(address.sun_path), "%s", SocketPath().c_str());
        ASSERT_EQ(0, connect(trickling, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    }
    char slowAnswer = 0;
    std::thread trickle([&] {
        for (size_t sent = 0; sent < slowFrame.size(); sent++) {
            if (send(trickling, &slowFrame[sent], 1, MSG_NOSIGNAL) != 1)
                return;
            // Doubles as the pause between bytes and as the check for an early answer, after which
            // there is no point in sending more.
            pollfd answered{trickling, POLLIN, 0};
            if (poll(&answered, 1, 50) == 1)
                break;
        }
        if (recv(trickling, &slowAnswer, 1, 0) != 1)
            slowAnswer = 0;
    });
    AppLinkRequest request;
    ASSERT_EQ(B_OK, request.AddDocument("/doc.tals"));
    SingleInstance launch(kSignature);
    // Less than the time that one silent peer is given.
    EXPECT_EQ(SingleInstance::kHandedOver, launch.Claim(request, 1000000));
    EXPECT_EQ(1u, received.Count());
    // The silent ones, and the slow one, are refused once their time is up.
    for (int fd : silent) {
        char answer = 0;
        // This recv blocks, so the loop itself waits until the instance gives up on each silent
        // peer.
        EXPECT_EQ(1, recv(fd, &answer, 1, 0));
        EXPECT_EQ(AppLinkRequest::kRefused, answer);
        close(fd);
    }
    // Joined before the descriptor is closed and slowAnswer is read, since the thread uses both.
    trickle.join();
    close(trickling);
    EXPECT_EQ(AppLinkRequest::kRefused, slowAnswer);
    EXPECT_EQ(1u, received.Count());
}

const char kProbeSignature[] = "application/x-vnd.Tallis-LaunchProbe";

// Launches of the probe program, a single-launch application, all with the same private
// XDG_RUNTIME_DIR and on the in-memory screen; each writes what reaches it to one shared file.
class ProbeLaunchTest : public RuntimeFolderTest
{
protected:
    void TearDown() override
    {
        // fPids holds the probes that WaitForExit has not reaped, such as those of a test that
        // failed halfway. SIGKILL also ends a probe that was stopped by SIGSTOP.
        for (pid_t pid : fPids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        RuntimeFolderTest::TearDown();
    }

    std::string ProbeSocket() const
    {
        return fRuntime / SingleInstance::SocketName(kProbeSignature);
    }

    // How long a launch waits for the instance to take it: launches that the instance must
    // answer wait long, since a loaded machine may leave the instance's process unscheduled
    // for seconds; kProgramHandOver leaves the program's own time.
    static constexpr bigtime_t kAnsweredHandOver = 30000000;
    static constexpr bigtime_t kProgramHandOver = 0;

    // With errors, the probe's standard error goes to that file.
    pid_t Launch(const std::vector<std::string>& arguments, const std::string& folder = "/",
                 bigtime_t handOver = kAnsweredHandOver, const std::string& errors = std::string())
    {
        // Starts the probe in the given folder and notes its pid for TearDown. It returns without
        // waiting for the probe to be ready; a failed spawn gives -1 and notes nothing.
        std::vector<std::string> strings{TALLIS_LAUNCH_PROBE};
        strings.insert(strings.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into strings, which must not change until posix_spawn returns. An
        // empty argument works too: its element 0 is the terminating zero.
        for (std::string& each : strings)
            argv.push_back(&each[0]);
        argv.push_back(nullptr);
        std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + fRuntime.Path(),
                                             "TALLIS_DISPLAY=headless",
                                             "LAUNCH_PROBE_OUT=" + fOutput.Path() + "/events"};
        if (handOver != kProgramHandOver)
            environment.push_back("LAUNCH_PROBE_HAND_OVER=" + std::to_string(handOver));
        for (char** entry = environ; *entry != nullptr; entry++) {
            const std::string each = *entry;
            // The two variables set above are left out of the inherited ones, so the probe cannot
            // find a second value of either. 16 and 15 are the lengths of the two names with their
            // equals signs.
            if (each.compare(0, 16, "XDG_RUNTIME_DIR=") != 0 &&
                each.compare(0, 15, "TALLIS_DISPLAY=") != 0) {
                environment.push_back(each);
            }
        }
        std::vector<char*> envp;
        // Done after the last push_back: a vector that grows moves its strings, and pointers taken
        // earlier could be left dangling.
        for (std::string& each : environment)
            envp.push_back(&each[0]);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Changes the folder in the child only, so relative names on the probe's command line are
        // resolved there while the test stays where it is.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (!errors.empty()) {
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        pid_t pid = -1;
        const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns its error number and does not report through errno, so the message
        // is made from the return value.
        EXPECT_EQ(0, error) << strerror(error);
        if (error == 0)
            fPids.push_back(pid);
        return error == 0 ? pid : -1;
    }

    // Waits for the probe to end and gives its exit status, or -1. The deadline outlasts the
    // longest hand-over, so a launch that ran on its own shows as one, not as one still running.
    int WaitForExit(pid_t pid)
    {
        int status = 0;
        // Polls with WNOHANG, since a plain waitpid would hang the test along with a probe that
        // does not end. After a timeout the pid stays in fPids for TearDown to kill.
        const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                   std::chrono::seconds(60));
        if (!ended)
            return -1;
        // A reaped pid may be given to another process, so it must be gone from the list before
        // TearDown sends its signals.
        fPids.erase(std::remove(fPids.begin(), fPids.end(), pid), fPids.end());
        // Said, not failed: some tests end a probe by a signal on purpose.
        if (WIFSIGNALED(status))
            fprintf(stderr, "the probe %d ended by signal %d (%s)\n", int(pid), WTERMSIG(status),
                    strsignal(WTERMSIG(status)));
        // -1 stands for an end by signal as well as for a timeout, so a caller that expects -1
        // after a kill has to check the probe's traces too.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Reads the file afresh on each call, as the probes keep adding to it. Before the first event
    // there may be no file, and the list is then empty.
    std::vector<std::string> Events()
    {
        std::ifstream file(fOutput.Path() + "/events");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    bool HasEvent(const std::string& line)
    {
        const std::vector<std::string> lines = Events();
        // Whole lines are compared, so an event without details must be asked for with its
        // trailing space: Event(812, "ready ") is "812 ready ".
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    static std::string Event(pid_t pid, const std::string& what)
    {
        return std::to_string(pid) + " " + what;
    }

    // Ends the running instance the way a user's last launch would not: with an argument that
    // the probe takes as its cue to quit.
    void QuitInstance(pid_t instance)
    {
        const pid_t quitter = Launch({"quit"});
        // The quitter comes first: it exits as soon as its argument is handed over, and only then
        // can the instance act on it and end.
        EXPECT_EQ(0, WaitForExit(quitter));
        EXPECT_EQ(0, WaitForExit(instance));
    }

    TempFolder fOutput;
    std::vector<pid_t> fPids;
};

TEST_F(ProbeLaunchTest, SecondLaunchHandsItsDocumentToTheFirstAndEnds)
{
    const pid_t first = Launch({});
    ASSERT_TRUE(
        WaitFor([&] { return HasEvent(Event(first, "ready ")); }, std::chrono::seconds(30)));

    TempFolder documents;
    std::ofstream(documents / "a doc.tals") << "1.0.0";
    // The name is relative to the second launch's folder, while the first runs in "/". The second
    // must make the path absolute before handing it over, or the instance would look in the wrong
    // place.
    const pid_t second = Launch({"a doc.tals", "hello"}, documents.Path());
    EXPECT_EQ(0, WaitForExit(second));
    EXPECT_TRUE(HasEvent(Event(second, "handed ")));
    EXPECT_FALSE(HasEvent(Event(second, "ready ")));
    // The second probe has ended, so its own events are on file, but the first writes this one in
    // its own time and has to be waited for. The "ref" check that follows does not wait, so it
    // relies on documents being reported before arguments.
    ASSERT_TRUE(WaitFor([&] { return HasEvent(Event(first, "arg hello")); }));
    EXPECT_TRUE(HasEvent(Event(first, "ref " + documents / "a doc.tals")));
    EXPECT_FALSE(HasEvent(Event(first, "relaunched ")));

    // A launch with nothing to hand over tells the instance that it was started again.
    const pid_t bare = Launch({});
    EXPECT_EQ(0, WaitForExit(bare));
    EXPECT_TRUE(WaitFor([&] { return HasEvent(Event(first, "relaunched ")); }));

    QuitInstance(first);
    EXPECT_TRUE(HasEvent(Event(first, "ended ")));
    struct stat info;
    EXPECT_NE(0, lstat(ProbeSocket().c_str(), &info)) << "the socket goes with its instance";
}

TEST_F(ProbeLaunchTest, SocketOfAKilledInstanceIsReplaced)
{
    const pid_t killed = Launch({});
    ASSERT_TRUE(
        WaitFor([&] { return HasEvent(Event(killed, "ready ")); }, std::chrono::seconds(30)));
    kill(killed, SIGKILL);
    // Confirms the end by signal and reaps the probe, so its listening descriptor is surely closed
    // before the next launch tries the socket.
    EXPECT_EQ(-1, WaitForExit(killed));
    struct stat info;
    ASSERT_EQ(0, lstat(ProbeSocket().c_str(), &info)) << "a killed instance leaves its socket";

    const pid_t first = Launch({});
    ASSERT_TRUE(
        WaitFor([&] { return HasEvent(Event(first, "ready ")); }, std::chrono::seconds(30)));
    // "/" is an absolute path that exists everywhere, so it serves as a document without any file
    // being made.
    const pid_t second = Launch({"/"});
    EXPECT_EQ(0, WaitForExit(second));
    EXPECT_TRUE(WaitFor([&] { return HasEvent(Event(first, "ref /")); }));
    QuitInstance(first);
}

TEST_F(ProbeLaunchTest, LaunchThatAHungInstanceNeverAnswersRunsOnItsOwn)
{
    const pid_t hung = Launch({});
    ASSERT_TRUE(WaitFor([&] { return HasEvent(Event(hung, "ready ")); }, std::chrono::seconds(30)));
    // A stopped process keeps its listening socket, so the kernel still lets launches connect
    // although nobody will answer them.
    ASSERT_EQ(0, kill(hung, SIGSTOP));
    TempFolder documents;
    std::ofstream(documents / "doc.tals") << "1.0.0";
    // It gives up waiting, opens its document itself, and ends through its own "quit".
    const pid_t alone = Launch({documents / "doc.tals", "quit"}, "/", kProgramHandOver);
    EXPECT_EQ(0, WaitForExit(alone));
    EXPECT_TRUE(HasEvent(Event(alone, "ready ")));
    EXPECT_TRUE(HasEvent(Event(alone, "ref " + documents / "doc.tals")));

    // Woken, the instance finds the abandoned request and leaves it alone, then takes the next.
    ASSERT_EQ(0, kill(hung, SIGCONT));
    // Besides ending the instance, this makes the next check final: requests are taken in order,
    // so by the time it has obeyed "quit" it has already met the abandoned one.
    QuitInstance(hung);
    EXPECT_FALSE(HasEvent(Event(hung, "ref " + documents / "doc.tals")));
}

TEST_F(ProbeLaunchTest, LaunchesAtTheSameMomentEndAsOneInstance)
{
    const int kLaunches = 4;
    std::vector<pid_t> launches;
    for (int i = 0; i < kLaunches; i++)
        launches.push_back(Launch({"launch" + std::to_string(i)}));
    // Every launch either became the instance or handed its argument to it.
    ASSERT_TRUE(WaitFor(
        [&] {
            int arrived = 0;
            bool ready = false;
            for (const std::string& line : Events()) {
                // Counts the instance's own argument along with those handed to it, so four
                // launches make four lines whichever of them wins.
                arrived += line.find(" arg launch") != std::string::npos;
                ready = ready || line.find(" ready ") != std::string::npos;
            }
            return arrived == kLaunches && ready;
        },
        std::chrono::seconds(30)));
    pid_t instance = -1;
    int handed = 0;
    // A pid with a "ready" event is the instance and is still running; waiting for it here would
    // run into the deadline. The others must already have handed over and end with status 0.
    for (pid_t pid : launches) {
        if (HasEvent(Event(pid, "ready "))) {
            EXPECT_EQ(-1, instance) << "two instances";
            instance = pid;
        } else {
            EXPECT_EQ(0, WaitForExit(pid));
            handed += HasEvent(Event(pid, "handed "));
        }
    }
    ASSERT_NE(-1, instance);
    EXPECT_EQ(kLaunches - 1, handed);
    // All arguments must carry the one instance's pid, which shows that none was handled by a
    // launch that had gone its own way.
    for (int i = 0; i < kLaunches; i++)
        EXPECT_TRUE(HasEvent(Event(instance, "arg launch" + std::to_string(i))));
    QuitInstance(instance);
}

TEST_F(ProbeLaunchTest, ThreeSilentPeersDoNotMakeALaunchStartASecondInstance)
{
    const pid_t first = Launch({});
    ASSERT_TRUE(
        WaitFor([&] { return HasEvent(Event(first, "ready ")); }, std::chrono::seconds(30)));
    // Each is given two seconds to speak; one after the other, they would outlast the wait of
    // a launch.
    std::vector<int> silent;
    for (int i = 0; i < 3; i++) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof(address.sun_path), "%s", ProbeSocket().c_str());
        ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        silent.push_back(fd);
    }
    const pid_t second = Launch({"hello"});
    EXPECT_EQ(0, WaitForExit(second));
    EXPECT_TRUE(HasEvent(Event(second, "handed ")));
    EXPECT_FALSE(HasEvent(Event(second, "ready "))) << "a second instance started";
    EXPECT_TRUE(WaitFor([&] { return HasEvent(Event(first, "arg hello")); }));
    // Closed only after the checks: a peer that hangs up is dealt with at once and would no longer
    // hold anything up.
    for (int fd : silent)
        close(fd);
    QuitInstance(first);
}

TEST_F(ProbeLaunchTest, LaunchInAFolderOthersMayWriteToRunsAloneAndSaysWhy)
{
    // chmod is not cut by the umask, so the mode is exactly the 0777 that the message is expected
    // to quote.
    ASSERT_EQ(0, chmod(fRuntime.Path().c_str(), 0777));
    TempFolder documents;
    std::ofstream(documents / "doc.tals") << "1.0.0";
    const std::string errors = fOutput.Path() + "/errors";
    // With no instance to hand over to, the probe opens the document itself and then obeys its own
    // "quit". Waiting for its exit below also means that the error file is complete when it is
    // read.
    const pid_t alone = Launch({documents / "doc.tals", "quit"}, "/", kProgramHandOver, errors);
    EXPECT_EQ(0, WaitForExit(alone));
    EXPECT_TRUE(HasEvent(Event(alone, "ready ")));
    EXPECT_TRUE(HasEvent(Event(alone, "ref " + documents / "doc.tals")));
    std::ifstream file(errors);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string said((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, said.find("running on its own")) << said;
    EXPECT_NE(std::string::npos, said.find("the folder \"" + fRuntime.Path() +
                                           "\" may be written by other users (mode 0777)"))
        << said;
    struct stat info;
    EXPECT_NE(0, lstat(ProbeSocket().c_str(), &info)) << "it serves a socket there";
}

} // namespace
