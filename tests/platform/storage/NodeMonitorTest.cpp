// The node monitor: moves and removals of watched files and folders reach the watching looper,
// hard links and stopped watches stay quiet, and references from the messages resolve.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BNode.h"
#include "platform/storage/NodeMonitor.h"
#include "platform/storage/NodeRegistry.h"
#include "platform/storage/entry_paths.h"
#include "tests/platform/kernel/WaitFor.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Drives the node monitor with real file operations and checks the messages it sends. A test names
// a path, watch() turns it into a node reference and registers a Watcher's looper, and the
// Collector files what arrives in an Inbox that the test thread reads under a lock. Since delivery
// is asynchronous, expected messages are waited for by count. To show that nothing more came, a
// test passes a Sentinel first, so that the monitor has caught up, and then drains its own
// watcher, so that the looper has too.
const uint32 kMarker = 'MARK';

// What a collector received; owned by the test, so it outlives the looper.
struct Inbox
{
    // Guards both fields below: the looper's thread fills them while the test's thread reads.
    std::mutex lock;
    std::vector<BMessage> messages;
    int32 markers = 0;

    // Gives a copy, so a test can index or loop over it without the lock while further messages
    // arrive.
    std::vector<BMessage> Messages()
    {
        std::lock_guard<std::mutex> guard(lock);
        return messages;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return messages.size();
    }
    int32 Markers()
    {
        std::lock_guard<std::mutex> guard(lock);
        return markers;
    }
};

class Collector : public BLooper
{
public:
    explicit Collector(Inbox* inbox) : BLooper("node collector"), fInbox(inbox) {}

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> guard(fInbox->lock);
        if (message->what == B_NODE_MONITOR)
            fInbox->messages.push_back(*message);
        else if (message->what == kMarker)
            fInbox->markers++;
    }

private:
    Inbox* fInbox;
};

// A running collector, quit at the end of the test.
class Watcher
{
public:
    // The collector gets the address of fInbox, which is declared before fLooper and so is already
    // constructed here. It is also destroyed only after the destructor's body has quit the looper.
    Watcher() : fLooper(new Collector(&fInbox)) { fLooper->Run(); }
    ~Watcher()
    {
        if (fLooper != nullptr)
            Quit();
    }

    // Clearing the pointer keeps the destructor from quitting a second time. Looper() is null from
    // then on, so a test that needs the target afterwards must make its BMessenger first.
    void Quit()
    {
        fLooper->Lock();
        fLooper->Quit();
        fLooper = nullptr;
    }

    BLooper* Looper() const { return fLooper; }
    Inbox& Received() { return fInbox; }

    // Waits until everything posted to the looper so far has been handled.
    void Drain()
    {
        // Read before the marker is posted: read afterwards, the count could already include the
        // marker, and the wait would be for one that never comes.
        int32 before = fInbox.Markers();
        ASSERT_EQ(fLooper->PostMessage(kMarker), B_OK);
        ASSERT_TRUE(WaitFor([&] { return fInbox.Markers() > before; }));
    }

    // Satisfied by more than count messages as well, so a test that needs an exact number drains
    // the watcher and then compares Count().
    bool WaitForCount(size_t count)
    {
        return WaitFor([&] { return fInbox.Count() >= count; });
    }

private:
    Inbox fInbox;
    Collector* fLooper;
};

// Going through BEntry matters beyond getting the numbers: it hands the node out, and watch_node
// refuses a node that was not handed out.
node_ref node_of(const std::string& path)
{
    BEntry entry(path.c_str());
    node_ref node;
    EXPECT_EQ(entry.GetNodeRef(&node), B_OK) << path;
    return node;
}

// Asks the kernel directly, so expected numbers do not come from the code under test. lstat gives
// the number of a symbolic link itself, not of its target.
ino_t inode_of(const std::string& path)
{
    struct stat st;
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

status_t watch(const std::string& path, Watcher& watcher, uint32 flags = B_WATCH_NAME)
{
    // The node is looked up anew on each call, also when flags is B_STOP_WATCHING, so the path
    // must be the one the file has at that moment.
    node_ref node = node_of(path);
    // As a document window asks: the window itself as the handler, no looper.
    return watch_node(&node, flags, watcher.Looper(), nullptr);
}

// The path that a moved message's device, "to directory" and "name" stand for.
std::string moved_path(const BMessage& message)
{
    // Uses the folder the entry went to, not "directory", which is the one it left. The folder is
    // given by its node, so a folder renamed after the move still resolves, under its new name.
    entry_ref ref(dev_t(message.GetInt32("device", -1)),
                  ino_t(message.GetInt64("to directory", -1)), message.GetString("name", ""));
    std::string path;
    if (get_path_for_ref(&ref, &path) != B_OK)
        return "<unresolved>";
    return path;
}

// A watched file of its own: renaming it and seeing its message come back proves that the
// monitor has dealt with every event that came before. Quiet cases wait for it rather than
// for time to pass.
class Sentinel
{
public:
    // Writes the file before watching it, as a node reference needs an existing file. fRound is 0
    // here, so the first name is "sentinel0".
    explicit Sentinel(const TempFolder& tmp) : fFolder(tmp.Path())
    {
        write_file(Path(), "sentinel");
        EXPECT_EQ(watch(Path(), fWatcher), B_OK);
    }

    void Pass()
    {
        // Path() depends on fRound, so the old name must be taken before the count goes up. The
        // first pass renames "sentinel0" to "sentinel1" and waits for one message, the second
        // waits for two, and so on.
        std::string from = Path();
        fRound++;
        ASSERT_EQ(rename(from.c_str(), Path().c_str()), 0);
        ASSERT_TRUE(fWatcher.WaitForCount(size_t(fRound)));
        fWatcher.Drain();
    }

private:
    std::string Path() const { return fFolder + "/sentinel" + std::to_string(fRound); }

    std::string fFolder;
    Watcher fWatcher;
    int fRound = 0;
};

} // namespace

TEST(NodeMonitor, MovesReportTheFolderAndNameTheEntryHasNow)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "other").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tmp / "away").c_str(), 0755), 0);

    struct Case
    {
        const char* to;
        const char* folderRenamedTo; // the folder the file moved into is renamed meanwhile
        const char* resolved;
        const char* toFolder;
    };
    // In the last row the file goes to "away/moved" and "away" then becomes "gone", so the
    // message, whichever moment it is sent at, must resolve to "gone/moved".
    const Case cases[] = {
        {"renamed", nullptr, "renamed", ""},
        {"other/moved", nullptr, "other/moved", "other"},
        {"away/moved", "gone", "gone/moved", "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        write_file(tmp / "doc", "x");
        // Taken before the move, to show that the message names the same node afterwards.
        ino_t node = inode_of(tmp / "doc");
        Watcher watcher;
        ASSERT_EQ(watch(tmp / "doc", watcher), B_OK);

        ASSERT_EQ(rename((tmp / "doc").c_str(), (tmp / c.to).c_str()), 0);
        if (c.folderRenamedTo != nullptr) {
            ASSERT_EQ(rename((tmp / "away").c_str(), (tmp / c.folderRenamedTo).c_str()), 0);
        }
        ASSERT_TRUE(watcher.WaitForCount(1));

        BMessage message = watcher.Received().Messages()[0];
        EXPECT_EQ(message.what, uint32(B_NODE_MONITOR));
        EXPECT_EQ(message.GetInt32("opcode", -1), B_ENTRY_MOVED);
        EXPECT_EQ(message.GetInt32("device", -1), int32(node_of(tmp / c.resolved).device));
        EXPECT_EQ(message.GetInt64("directory", -1), int64(inode_of(tmp.Path())));
        // The first row has an empty toFolder, which means the scratch folder: for a plain rename
        // "directory" and "to directory" are equal.
        EXPECT_EQ(message.GetInt64("to directory", -1), int64(inode_of(tmp / c.toFolder)));
        EXPECT_EQ(message.GetInt64("node", -1), int64(node));
        EXPECT_EQ(moved_path(message), tmp / c.resolved);
        // Clears the file away so that the next row starts with a fresh "doc" and a fresh watcher.
        ASSERT_EQ(unlink((tmp / c.resolved).c_str()), 0);
    }
}

TEST(NodeMonitor, TheWatchFollowsTheFileFromMoveToMove)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tmp / "b").c_str(), 0755), 0);
    write_file(tmp / "doc", "x");
    Watcher watcher;
    ASSERT_EQ(watch(tmp / "doc", watcher), B_OK);

    // Each move starts from where the one before left the file, so the second and third are
    // seen only if the watch moved to the file's new folder.
    const char* steps[] = {"a/doc", "a/doc2", "b/doc3", "doc4"};
    std::string from = tmp / "doc";
    size_t count = 0;
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        ASSERT_EQ(rename(from.c_str(), (tmp / step).c_str()), 0);
        // Waiting at every step keeps the moves apart, so that the last message is the one for
        // this step.
        ASSERT_TRUE(watcher.WaitForCount(++count));
        EXPECT_EQ(moved_path(watcher.Received().Messages().back()), tmp / step);
        from = tmp / step;
    }
}

TEST(NodeMonitor, RemovalsAreReportedOnceAndEndTheWatch)
{
    struct Case
    {
        const char* what;
        void (*remove)(const TempFolder& tmp);
    };
    const Case cases[] = {
        {"unlinked", [](const TempFolder& tmp) { unlink((tmp / "doc").c_str()); }},
        {"replaced by a rename",
         [](const TempFolder& tmp) {
             write_file(tmp / "doc.new", "y");
             // The rename takes the name "doc" from the watched node, which had no other. For that
             // node this is a removal, although a file called "doc" still exists.
             rename((tmp / "doc.new").c_str(), (tmp / "doc").c_str());
         }},
        {"moved away, then unlinked",
         [](const TempFolder& tmp) {
             mkdir((tmp / "elsewhere").c_str(), 0755);
             rename((tmp / "doc").c_str(), (tmp / "elsewhere/doc").c_str());
             unlink((tmp / "elsewhere/doc").c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        Sentinel sentinel(tmp);
        write_file(tmp / "doc", "x");
        // Has to be read while the file exists; the removal message is compared with it later.
        ino_t node = inode_of(tmp / "doc");
        Watcher watcher;
        ASSERT_EQ(watch(tmp / "doc", watcher), B_OK);

        c.remove(tmp);
        // Searches all the messages instead of waiting for a count, because the case that moves
        // the file first may bring a move message ahead of the removal.
        ASSERT_TRUE(WaitFor([&] {
            for (const BMessage& message : watcher.Received().Messages()) {
                if (message.GetInt32("opcode", -1) == B_ENTRY_REMOVED)
                    return true;
            }
            return false;
        }));
        // A new file under the old name belongs to nobody's watch.
        write_file(tmp / "doc", "new");
        ASSERT_EQ(unlink((tmp / "doc").c_str()), 0);
        // The order matters: the sentinel shows that the monitor has dealt with the new file's
        // events, and only then does draining cover whatever it posted because of them.
        sentinel.Pass();
        watcher.Drain();

        std::vector<BMessage> messages = watcher.Received().Messages();
        // The wait above saw a removal, so the list is not empty. That the removal is last also
        // shows that the new "doc" caused no message after it.
        const BMessage& removed = messages.back();
        EXPECT_EQ(removed.GetInt32("opcode", -1), B_ENTRY_REMOVED);
        EXPECT_EQ(removed.GetInt64("node", -1), int64(node));
        EXPECT_EQ(removed.GetInt32("device", -1), int32(node_of(tmp.Path()).device));
        int removals = 0;
        for (const BMessage& message : messages)
            removals += message.GetInt32("opcode", -1) == B_ENTRY_REMOVED;
        EXPECT_EQ(removals, 1);
        // The watch has ended: there is nothing left to stop.
        EXPECT_EQ(stop_watching(watcher.Looper()), B_BAD_VALUE);
    }
}

TEST(NodeMonitor, AHardLinkGoingIsNoRemovalWhileAnotherNameRemains)
{
    TempFolder tmp;
    Sentinel sentinel(tmp);
    write_file(tmp / "doc", "x");
    ASSERT_EQ(link((tmp / "doc").c_str(), (tmp / "other").c_str()), 0);
    ASSERT_EQ(link((tmp / "doc").c_str(), (tmp / "third").c_str()), 0);
    Watcher watcher;
    ASSERT_EQ(watch(tmp / "doc", watcher), B_OK);

    ASSERT_EQ(unlink((tmp / "other").c_str()), 0);
    // This is the name the watch was set through. The link count has gone from 3 to 1, and the
    // node lives on as "third".
    ASSERT_EQ(unlink((tmp / "doc").c_str()), 0);
    sentinel.Pass();
    watcher.Drain();
    EXPECT_EQ(watcher.Received().Count(), 0u);

    // The last name goes, and with it the node; now the removal is due.
    ASSERT_EQ(unlink((tmp / "third").c_str()), 0);
    ASSERT_TRUE(watcher.WaitForCount(1));
    EXPECT_EQ(watcher.Received().Messages()[0].GetInt32("opcode", -1), B_ENTRY_REMOVED);
}

TEST(NodeMonitor, StoppedWatchesStayQuiet)
{
    TempFolder tmp;
    Sentinel sentinel(tmp);
    write_file(tmp / "one", "1");
    write_file(tmp / "two", "2");
    write_file(tmp / "three", "3");
    Watcher first;
    Watcher second;
    // The first watcher starts with "one" and "two", the second with "two" and "three". After the
    // stops below just the first watcher's "one" is left, so three renames must give one message
    // in all.
    ASSERT_EQ(watch(tmp / "one", first), B_OK);
    ASSERT_EQ(watch(tmp / "two", first), B_OK);
    ASSERT_EQ(watch(tmp / "two", second), B_OK);
    ASSERT_EQ(watch(tmp / "three", second), B_OK);

    // One node's watch ends for one target; the other target keeps it.
    ASSERT_EQ(watch(tmp / "two", first, B_STOP_WATCHING), B_OK);
    EXPECT_EQ(watch(tmp / "two", first, B_STOP_WATCHING), B_BAD_VALUE);
    // Every watch of a target ends.
    ASSERT_EQ(stop_watching(BMessenger(second.Looper())), B_OK);
    // The messenger above and the looper here stand for the same target, so nothing is left to
    // stop.
    EXPECT_EQ(stop_watching(second.Looper()), B_BAD_VALUE);

    for (const char* name : {"one", "two", "three"})
        ASSERT_EQ(rename((tmp / name).c_str(), (tmp / (std::string(name) + ".moved")).c_str()), 0);
    ASSERT_TRUE(first.WaitForCount(1));
    sentinel.Pass();
    first.Drain();
    second.Drain();

    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(first.Received().Count(), 1u);
    EXPECT_EQ(moved_path(first.Received().Messages()[0]), tmp / "one.moved");
    EXPECT_EQ(second.Received().Count(), 0u);
}

TEST(NodeMonitor, AWatchedFolderReportsItsOwnMovesAndRemoval)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "folder").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tmp / "parent").c_str(), 0755), 0);
    write_file(tmp / "folder/inside", "x");
    Watcher watcher;
    ASSERT_EQ(watch(tmp / "folder", watcher), B_OK);

    ASSERT_EQ(rename((tmp / "folder").c_str(), (tmp / "renamed").c_str()), 0);
    // The folder's own rename is waited for before it moves again, so each message can be checked
    // against its own step.
    ASSERT_TRUE(watcher.WaitForCount(1));
    EXPECT_EQ(moved_path(watcher.Received().Messages()[0]), tmp / "renamed");

    ASSERT_EQ(rename((tmp / "renamed").c_str(), (tmp / "parent/moved").c_str()), 0);
    ASSERT_TRUE(watcher.WaitForCount(2));
    BMessage moved = watcher.Received().Messages()[1];
    EXPECT_EQ(moved.GetInt64("to directory", -1), int64(inode_of(tmp / "parent")));
    EXPECT_EQ(moved_path(moved), tmp / "parent/moved");

    // What happens inside the folder is not the folder's name.
    ASSERT_EQ(unlink((tmp / "parent/moved/inside").c_str()), 0);
    ASSERT_EQ(rmdir((tmp / "parent/moved").c_str()), 0);
    ASSERT_TRUE(watcher.WaitForCount(3));
    watcher.Drain();
    // Two moves and one removal. A message for deleting "inside" would have made it four.
    ASSERT_EQ(watcher.Received().Count(), 3u);
    EXPECT_EQ(watcher.Received().Messages()[2].GetInt32("opcode", -1), B_ENTRY_REMOVED);
}

TEST(NodeMonitor, StatChangesReachOnlyTargetsThatAskForThem)
{
    TempFolder tmp;
    write_file(tmp / "doc", "x");
    Watcher names;
    Watcher stats;
    ASSERT_EQ(watch(tmp / "doc", names), B_OK);
    ASSERT_EQ(watch(tmp / "doc", stats, B_WATCH_STAT), B_OK);

    ASSERT_EQ(chmod((tmp / "doc").c_str(), 0600), 0);
    ASSERT_TRUE(stats.WaitForCount(1));
    EXPECT_EQ(stats.Received().Messages()[0].GetInt32("opcode", -1), B_STAT_CHANGED);

    ASSERT_EQ(rename((tmp / "doc").c_str(), (tmp / "moved").c_str()), 0);
    ASSERT_TRUE(names.WaitForCount(1));
    stats.Drain();
    names.Drain();
    // The number of stat messages is left open; what counts is that the rename did not arrive here
    // as a move.
    for (const BMessage& message : stats.Received().Messages())
        EXPECT_EQ(message.GetInt32("opcode", -1), B_STAT_CHANGED);
    // Exactly one message, the move: the chmod did not reach the target that asked for names.
    ASSERT_EQ(names.Received().Count(), 1u);
    EXPECT_EQ(names.Received().Messages()[0].GetInt32("opcode", -1), B_ENTRY_MOVED);
}

TEST(NodeMonitor, OnlyNodesHandedOutCanBeWatched)
{
    TempFolder tmp;
    write_file(tmp / "unseen", "x");
    write_file(tmp / "opened", "x");
    Watcher watcher;

    struct stat st;
    ASSERT_EQ(stat((tmp / "unseen").c_str(), &st), 0);
    // Built from plain stat numbers, past the storage classes. The node exists, yet it was not
    // handed out, which is why B_ENTRY_NOT_FOUND is expected and not a watch.
    node_ref unseen(st.st_dev, st.st_ino);
    EXPECT_EQ(watch_node(&unseen, B_WATCH_NAME, watcher.Looper()), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(watch_node(nullptr, B_WATCH_NAME, watcher.Looper()), B_BAD_VALUE);

    // A node (not an entry) hands out its reference too, and the watch outlives the node object.
    node_ref opened;
    {
        BNode node((tmp / "opened").c_str());
        ASSERT_EQ(node.GetNodeRef(&opened), B_OK);
    }
    ASSERT_EQ(watch_node(&opened, B_WATCH_NAME, BMessenger(watcher.Looper())), B_OK);
    ASSERT_EQ(rename((tmp / "opened").c_str(), (tmp / "renamed").c_str()), 0);
    ASSERT_TRUE(watcher.WaitForCount(1));
    EXPECT_EQ(moved_path(watcher.Received().Messages()[0]), tmp / "renamed");
}

TEST(NodeMonitor, TheRegistryKeepsOnlyTheMostRecentNodes)
{
    TempFolder tmp;
    // Twenty more than fit, so at least the first twenty nodes must have been dropped by the end
    // of the loop.
    const size_t count = NodeRegistry::kCapacity + 20;
    std::vector<node_ref> nodes;
    for (size_t i = 0; i < count; i++) {
        std::string path = tmp / ("n" + std::to_string(i));
        write_file(path, "");
        nodes.push_back(node_of(path));
    }
    // An upper bound, not an equality with the files made here, because the default registry is
    // shared with the other tests in the process.
    EXPECT_LE(NodeRegistry::Default().CountNodes(), NodeRegistry::kCapacity);

    Watcher watcher;
    EXPECT_EQ(watch_node(&nodes.front(), B_WATCH_NAME, watcher.Looper()), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(watch_node(&nodes.back(), B_WATCH_NAME, watcher.Looper()), B_OK);

    // A removed node is stale and is not watched, though its descriptor kept it alive.
    std::string last = tmp / ("n" + std::to_string(count - 2));
    ASSERT_EQ(unlink(last.c_str()), 0);
    // The last node but one: recent enough to be kept, and not the one watched just above.
    EXPECT_EQ(watch_node(&nodes[count - 2], B_WATCH_NAME, watcher.Looper()), B_ENTRY_NOT_FOUND);
}

TEST(NodeMonitor, AGoneTargetLosesItsWatchesWithoutHarm)
{
    TempFolder tmp;
    Sentinel sentinel(tmp);
    write_file(tmp / "doc", "x");
    Watcher watcher;
    ASSERT_EQ(watch(tmp / "doc", watcher), B_OK);
    // Made while the looper still exists; after Quit the watcher has no looper to make it from.
    BMessenger target(watcher.Looper());
    watcher.Quit();
    node_ref node = node_of(tmp / "doc");
    EXPECT_EQ(watch_node(&node, B_WATCH_NAME, target), B_BAD_HANDLER);

    // Causes an event for a watch whose target has quit. The sentinel then shows that the monitor
    // still works, and the stop below that no watch of the target remains.
    ASSERT_EQ(rename((tmp / "doc").c_str(), (tmp / "moved").c_str()), 0);
    sentinel.Pass();
    EXPECT_EQ(stop_watching(target), B_BAD_VALUE);
}

TEST(NodeMonitor, WatchesComeAndGoFromManyThreadsWhileEventsFlow)
{
    TempFolder tmp;
    const int kThreads = 4;
    const int kRounds = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        // t is captured by value because the loop changes it; everything else by reference, which
        // holds because the threads are joined before those variables go away.
        threads.emplace_back([&, t] {
            Watcher watcher;
            std::string path = tmp / ("t" + std::to_string(t));
            write_file(path, "x");
            for (int round = 0; round < kRounds; round++) {
                if (watch(path, watcher) != B_OK) {
                    failures++;
                    return;
                }
                // The names grow by one suffix a round: "t0", "t0.0", "t0.0.1". After 25 rounds
                // that is 67 characters for a one-digit thread number, well within the usual limit
                // of 255.
                std::string next = path + "." + std::to_string(round);
                rename(path.c_str(), next.c_str());
                // Each round sets one watch, makes one move and stops the watch again, so round 0
                // waits for one message and round 24 for 25.
                if (!watcher.WaitForCount(size_t(round + 1)) ||
                    moved_path(watcher.Received().Messages().back()) != next)
                    failures++;
                if (stop_watching(watcher.Looper()) != B_OK)
                    failures++;
                path = next;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

namespace {

// Watches a file for a looper that is never run, moves the file and exits at once, the watch
// still in place and its event perhaps still on its way. Runs in the child process.
void exit_while_watching(const TempFolder& tmp)
{
    write_file(tmp / "doc", "x");
    Inbox inbox;
    // Neither run nor quit: a running looper is not needed to be a valid target, and the process
    // ends with the watch in place.
    Collector* idle = new Collector(&inbox);
    node_ref node = node_of(tmp / "doc");
    if (watch_node(&node, B_WATCH_NAME, BMessenger(idle)) != B_OK)
        _exit(1);
    if (rename((tmp / "doc").c_str(), (tmp / "moved").c_str()) != 0)
        _exit(2);
    // The folder's destructor does not run in a process that exits.
    unlink((tmp / "moved").c_str());
    // Works because the folder is empty by now: its one file was moved and then unlinked.
    rmdir(tmp.Path().c_str());
    // exit, unlike the _exit calls above, runs the exit handlers and static destructors, and
    // getting through those is what the test is about.
    exit(0);
}

} // namespace

TEST(NodeMonitorDeathTest, TheProgramExitsCleanlyWhileNodesAreWatched)
{
    // A fresh process, whose monitor thread is started by the watch and must be stopped by exit.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the child runs the test from its start in a new process, so it makes a
    // TempFolder of its own, which exit_while_watching removes by hand.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder tmp;
    EXPECT_EXIT(exit_while_watching(tmp), testing::ExitedWithCode(0), "");
    // The flag is global to the test program, so the earlier style is put back for other death
    // tests.
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(NodeMonitor, ASymbolicLinkIsWatchedAsItself)
{
    TempFolder tmp;
    Sentinel sentinel(tmp);
    write_file(tmp / "target", "x");
    ASSERT_EQ(symlink("target", (tmp / "link").c_str()), 0);
    Watcher watcher;
    ASSERT_EQ(watch(tmp / "link", watcher), B_OK);

    // The file it points to is another node.
    ASSERT_EQ(rename((tmp / "target").c_str(), (tmp / "target2").c_str()), 0);
    sentinel.Pass();
    watcher.Drain();
    EXPECT_EQ(watcher.Received().Count(), 0u);

    // The link dangles since its target was renamed, but it is still a node with a name, and its
    // move is reported.
    ASSERT_EQ(rename((tmp / "link").c_str(), (tmp / "link2").c_str()), 0);
    ASSERT_TRUE(watcher.WaitForCount(1));
    EXPECT_EQ(moved_path(watcher.Received().Messages()[0]), tmp / "link2");
}
