// Saving: the new content replaces the old whole, or the old file stays byte for byte.
#include <csignal>
#include <cstring>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include "platform/storage/SafeSave.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

const std::string kOld = "the old content, which must survive";

std::string raw_attribute(const std::string& path, const char* name)
{
    char buffer[512];
    ssize_t length = getxattr(path.c_str(), name, buffer, sizeof(buffer));
    return length < 0 ? "<none>" : std::string(buffer, size_t(length));
}

mode_t mode_of(const std::string& path)
{
    struct stat st = {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Writes as the two writers of the program do: records through the file, the header's text
// through the stream. Results are ignored on purpose: the save must notice failures itself.
void write_both(SafeSave& save)
{
    save.File().Write("records;", 8);
    fputs("text;", save.Stream());
    save.File().Write("more records", 12);
}

class FaultGuard
{
public:
    explicit FaultGuard(const SaveFault& fault) { SaveFault::Set(fault); }
    ~FaultGuard() { SaveFault::Clear(); }
};

// Saves over the path in a child process that is killed at the given point of its save (see
// SaveFault), `after` bytes into a write; false when the save got through instead.
bool kill_a_save(const std::string& path, int32 point, size_t after)
{
    pid_t child = fork();
    if (child == 0) {
        SaveFault fault;
        fault.kill = point;
        fault.killAfter = after;
        SaveFault::Set(fault);
        SafeSave save;
        if (save.Begin(path.c_str()) != B_OK)
            _exit(1);
        write_both(save);
        _exit(save.Commit() == B_OK ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "point " << point << ": status " << status;
    return killed;
}

// Kills a save inside its first write, after four bytes: what that leaves beside the target is
// a real leftover. Gives the leftover's name.
std::string leave_a_killed_save(const std::string& path)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::vector<std::string> before = list_folder(folder);
    // The first points are making the file and locking it; the third is the first write.
    EXPECT_TRUE(kill_a_save(path, 3, 4));
    std::vector<std::string> left;
    for (const std::string& name : list_folder(folder)) {
        if (std::find(before.begin(), before.end(), name) == before.end())
            left.push_back(name);
    }
    EXPECT_EQ(left.size(), 1u);
    return left.empty() ? "" : left[0];
}

// A child process that holds an flock on a file until it is let go.
class LockInAnotherProcess
{
public:
    explicit LockInAnotherProcess(const std::string& path)
    {
        int ready[2];
        int hold[2];
        if (pipe(ready) != 0 || pipe(hold) != 0)
            return;
        fChild = fork();
        if (fChild == 0) {
            close(ready[0]);
            close(hold[1]);
            int fd = open(path.c_str(), O_RDONLY);
            char byte = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            static_cast<void>(write(ready[1], &byte, 1) == 1);
            // Until the parent closes its end.
            static_cast<void>(read(hold[0], &byte, 1) == 1);
            _exit(0);
        }
        close(ready[1]);
        close(hold[0]);
        fHold = hold[1];
        char byte = 'n';
        fLocked = read(ready[0], &byte, 1) == 1 && byte == 'y';
        close(ready[0]);
    }
    ~LockInAnotherProcess() { LetGo(); }

    bool Locked() const { return fLocked; }
    // Returns once the child, and so its lock, is gone.
    void LetGo()
    {
        if (fHold >= 0)
            close(fHold);
        fHold = -1;
        if (fChild > 0)
            waitpid(fChild, nullptr, 0);
        fChild = -1;
    }

private:
    pid_t fChild = -1;
    int fHold = -1;
    bool fLocked = false;
};

} // namespace

TEST(SafeSave, ReplacesContentKeepingModeAndAttributes)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(setxattr(path.c_str(), "user.mime_type", "text/x-tals", 11, 0), 0);
    ASSERT_EQ(setxattr(path.c_str(), "user.other", "kept", 4, 0), 0);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    SafeSave save;
    ASSERT_EQ(save.Begin(path.c_str()), B_OK) << save.ErrorText();
    write_both(save);
    // Until the commit, the old file is untouched.
    EXPECT_EQ(read_file(path), kOld);
    ASSERT_EQ(save.Commit(), B_OK) << save.ErrorText();
    EXPECT_FALSE(save.FolderRefused());
    EXPECT_EQ(save.OtherLinks(), nlink_t(0));
    EXPECT_STREQ(save.ErrorText(), "");

    EXPECT_EQ(read_file(path), "records;text;more records");
    EXPECT_EQ(mode_of(path), mode_t(0640));
    EXPECT_EQ(raw_attribute(path, "user.mime_type"), "text/x-tals");
    EXPECT_EQ(raw_attribute(path, "user.other"), "kept");
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the new content should be a new file";
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});
}

TEST(SafeSave, NewFileGetsTheUsualMode)
{
    TempFolder tmp;
    mode_t previous = umask(027);
    SafeSave save;
    status_t begun = save.Begin((tmp / "new").c_str());
    save.File().Write("x", 1);
    status_t committed = save.Commit();
    umask(previous);
    ASSERT_EQ(begun, B_OK);
    ASSERT_EQ(committed, B_OK) << save.ErrorText();
    EXPECT_EQ(read_file(tmp / "new"), "x");
    EXPECT_EQ(mode_of(tmp / "new"), mode_t(0640));
}

TEST(SafeSave, LargeStreamOutputArrivesWhole)
{
    TempFolder tmp;
    std::string expected;
    SafeSave save;
    ASSERT_EQ(save.Begin((tmp / "header.h").c_str()), B_OK);
    for (int i = 0; i < 100000; i++) {
        fprintf(save.Stream(), "0x%02x, ", i & 0xff);
        char text[16];
        snprintf(text, sizeof(text), "0x%02x, ", i & 0xff);
        expected += text;
    }
    ASSERT_EQ(save.Commit(), B_OK) << save.ErrorText();
    EXPECT_EQ(read_file(tmp / "header.h"), expected);
}

TEST(SafeSave, SymbolicLinkStaysAndItsTargetIsReplaced)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "real").c_str(), 0755), 0);
    write_file(tmp / "real/doc", kOld);
    ASSERT_EQ(symlink("real/doc", (tmp / "link").c_str()), 0);
    ASSERT_EQ(symlink("link", (tmp / "link2").c_str()), 0);

    SafeSave save;
    ASSERT_EQ(save.Begin((tmp / "link2").c_str()), B_OK);
    save.File().Write("new", 3);
    ASSERT_EQ(save.Commit(), B_OK) << save.ErrorText();

    struct stat st;
    ASSERT_EQ(lstat((tmp / "link2").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat((tmp / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(tmp / "real/doc"), "new");
    EXPECT_EQ(list_folder(tmp / "real"), std::vector<std::string>{"doc"});
    EXPECT_EQ(list_folder(tmp.Path()), (std::vector<std::string>{"link", "link2", "real"}));
}

TEST(SafeSave, EachFailingStepLeavesTheOldFile)
{
    struct Case
    {
        SaveFault::Step step;
        int32 write;
        int error;
        const char* text;
    };
    const Case cases[] = {
        {SaveFault::kWrite, 1, ENOSPC, "writing failed: No space left on device"},
        {SaveFault::kWrite, 2, EIO, "writing failed: Input/output error"},
        {SaveFault::kWrite, 3, ENOSPC, "writing failed: No space left on device"},
        {SaveFault::kFlush, 1, EIO, "flushing failed: Input/output error"},
        {SaveFault::kSync, 1, EIO, "syncing failed: Input/output error"},
        {SaveFault::kClose, 1, EDQUOT, "closing failed: Disk quota exceeded"},
        {SaveFault::kRename, 1, EXDEV, "renaming failed: Invalid cross-device link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder tmp;
        const std::string path = tmp / "doc.tals";
        write_file(path, kOld);

        SaveFault fault;
        fault.step = c.step;
        fault.write = c.write;
        fault.error = c.error;
        FaultGuard guard(fault);
        SafeSave save;
        ASSERT_EQ(save.Begin(path.c_str()), B_OK);
        write_both(save);
        EXPECT_EQ(save.Commit(), status_from_errno(c.error));
        EXPECT_STREQ(save.ErrorText(), c.text);
        EXPECT_EQ(read_file(path), kOld);
        EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});
    }
}

// A folder that cannot be synced after the rename fails the save, but the new content is in
// place by then, and the save says so.
TEST(SafeSave, AFolderSyncFailureComesAfterTheNewContentIsInPlace)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    SaveFault fault;
    fault.step = SaveFault::kSyncFolder;
    fault.error = EIO;
    FaultGuard guard(fault);
    SafeSave save;
    ASSERT_EQ(save.Begin(path.c_str()), B_OK);
    EXPECT_FALSE(save.Replaced());
    write_both(save);
    EXPECT_EQ(save.Commit(), status_from_errno(EIO));
    EXPECT_STREQ(save.ErrorText(), "syncing the folder failed: Input/output error");
    EXPECT_TRUE(save.Replaced());
    EXPECT_NE(read_file(path), kOld);
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});

    // A step that fails before the rename leaves the target as it was, and says so too.
    fault.step = SaveFault::kRename;
    SaveFault::Set(fault);
    SafeSave refused;
    ASSERT_EQ(refused.Begin(path.c_str()), B_OK);
    write_both(refused);
    EXPECT_NE(refused.Commit(), B_OK);
    EXPECT_FALSE(refused.Replaced());
}

TEST(SafeSave, FileTooLargeFailsTheSave)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    std::string big(64 * 1024, 'x');

    // A write past the limit fails with EFBIG once the signal it would raise is ignored.
    struct rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit limit = previous;
    limit.rlim_cur = 4096;
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    SafeSave viaFile;
    status_t fileBegun = viaFile.Begin(path.c_str());
    viaFile.File().Write(big.data(), big.size());
    status_t fileCommitted = viaFile.Commit();
    SafeSave viaStream;
    status_t streamBegun = viaStream.Begin(path.c_str());
    fwrite(big.data(), 1, big.size(), viaStream.Stream());
    status_t streamCommitted = viaStream.Commit();

    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, handler);

    ASSERT_EQ(fileBegun, B_OK);
    ASSERT_EQ(streamBegun, B_OK);
    EXPECT_EQ(fileCommitted, B_FILE_TOO_LARGE);
    EXPECT_STREQ(viaFile.ErrorText(), "writing failed: File too large");
    EXPECT_EQ(streamCommitted, B_FILE_TOO_LARGE);
    EXPECT_STREQ(viaStream.ErrorText(), "writing failed: File too large");
    EXPECT_EQ(read_file(path), kOld);
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});
}

TEST(SafeSave, AbortAndDestructionRemoveTheNewFile)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    {
        SafeSave save;
        ASSERT_EQ(save.Begin(path.c_str()), B_OK);
        write_both(save);
        EXPECT_EQ(list_folder(tmp.Path()).size(), 2u) << "the new file is beside the old one";
    }
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});

    SafeSave save;
    ASSERT_EQ(save.Begin(path.c_str()), B_OK);
    write_both(save);
    save.Abort();
    EXPECT_EQ(save.Commit(), B_NO_INIT);
    EXPECT_EQ(read_file(path), kOld);
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});
}

TEST(SafeSave, BeginRefusesWhatCannotBeSaved)
{
    TempFolder tmp;
    ASSERT_EQ(mkdir((tmp / "folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
    struct Case
    {
        std::string path;
        status_t status;
        const char* text;
    };
    const Case cases[] = {
        {tmp / "folder", B_IS_A_DIRECTORY, "opening the file failed: Is a directory"},
        {tmp / "fifo", B_BAD_VALUE, "opening the file failed: Not a regular file"},
        {"/dev/null", B_BAD_VALUE, "opening the file failed: Not a regular file"},
        {tmp / "nowhere/doc", B_ENTRY_NOT_FOUND,
         "opening the folder failed: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SafeSave save;
        EXPECT_EQ(save.Begin(c.path.c_str()), c.status);
        EXPECT_STREQ(save.ErrorText(), c.text);
        EXPECT_EQ(save.Stream(), nullptr);
    }
    EXPECT_EQ(list_folder(tmp.Path()), (std::vector<std::string>{"fifo", "folder"}));
}

// A folder that takes no new file cannot have its document replaced whole. Rewriting the
// document where it stands would leave it broken should the save be killed during the write,
// so the save is refused, and nothing at all is written.
TEST(SafeSave, AFolderThatTakesNoNewFileIsRefused)
{
    TempFolder tmp;
    const std::string folder = tmp / "folder";
    const std::string path = folder + "/doc.tals";
    const std::string locked = folder + "/locked.tals";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    write_file(path, kOld);
    write_file(locked, kOld);

    int result = run_in_private_mounts([&]() {
        // The folder becomes read-only; the document keeps a writable mount of its own.
        if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr))
            return kNoPrivateMounts;
        for (const std::string& target : {path, folder + "/new.tals"}) {
            SafeSave save;
            if (save.Begin(target.c_str()) != B_READ_ONLY_DEVICE || !save.FolderRefused() ||
                strcmp(save.ErrorText(), "the folder does not allow new files") != 0 ||
                save.Stream() != nullptr)
                return 10;
            save.File().Write("records;", 8);
            if (save.Commit() == B_OK)
                return 11;
        }
        // A document on the read-only mount itself cannot be saved at all.
        SafeSave refused;
        if (refused.Begin(locked.c_str()) != B_READ_ONLY_DEVICE ||
            strcmp(refused.ErrorText(), "opening the file failed: Read-only file system") != 0)
            return 12;
        return 0;
    });
    if (result == kNoPrivateMounts)
        GTEST_SKIP() << "this system allows no private mounts (user and mount namespaces)";
    ASSERT_EQ(result, 0) << "10: not refused, 11: a refused save committed, 12: read-only not "
                            "refused";
    EXPECT_EQ(read_file(path), kOld);
    EXPECT_EQ(read_file(locked), kOld);
    EXPECT_EQ(list_folder(folder), (std::vector<std::string>{"doc.tals", "locked.tals"}));
}

// The same with a folder whose mode takes its write permission away (0555) from an ordinary
// user, whose document itself may be written: refused, and the document is left untouched by a
// save killed at any of its points.
TEST(SafeSave, AFolderWithoutWritePermissionIsRefusedAndItsDocumentNeverTouched)
{
    TempFolder tmp;
    const std::string folder = tmp / "folder";
    const std::string path = folder + "/doc.tals";
    ASSERT_EQ(chmod(tmp.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    write_file(path, kOld);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(10);
        for (int32 point = 1; point <= 8; point++) {
            pid_t saver = fork();
            if (saver == 0) {
                SaveFault fault;
                fault.kill = point;
                fault.killAfter = 3;
                SaveFault::Set(fault);
                SafeSave save;
                const status_t begun = save.Begin(path.c_str());
                if (begun != B_PERMISSION_DENIED || !save.FolderRefused() ||
                    strcmp(save.ErrorText(), "the folder does not allow new files") != 0)
                    _exit(11);
                save.File().Write("records;", 8);
                _exit(save.Commit() == B_OK ? 12 : 0);
            }
            int status = 0;
            if (waitpid(saver, &status, 0) != saver)
                _exit(13);
            // Killed or refused, the document is whole.
            if ((WIFEXITED(status) && WEXITSTATUS(status) != 0) || read_file(path) != kOld)
                _exit(WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 14);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10)
        GTEST_SKIP() << "no ordinary user to run as (uid 65534 is not mapped here)";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "11: not refused, 12: committed, 13: lost a child, "
                                         "14: the document changed";
    EXPECT_EQ(read_file(path), kOld);
    EXPECT_EQ(list_folder(folder), std::vector<std::string>{"doc.tals"});
}

// A file whose mode has no write bit for anyone is not replaced, by root either, whom the
// permission checks let through.
TEST(SafeSave, AFileWithoutAnyWriteBitIsRefusedEvenForRoot)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    const mode_t modes[] = {0444, 0400, 0555, 0};
    for (mode_t mode : modes) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        SafeSave save;
        EXPECT_EQ(save.Begin(path.c_str()), B_PERMISSION_DENIED);
        EXPECT_STREQ(save.ErrorText(), "the file is read-only");
        EXPECT_EQ(save.Commit(), B_NO_INIT);
        EXPECT_EQ(read_file(path), kOld);
        EXPECT_EQ(mode_of(path), mode);
    }
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});
    // One write bit is enough for its owner (root here, or the user who runs the tests).
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    SafeSave save;
    ASSERT_EQ(save.Begin(path.c_str()), B_OK) << save.ErrorText();
    write_both(save);
    ASSERT_EQ(save.Commit(), B_OK) << save.ErrorText();
    EXPECT_EQ(read_file(path), "records;text;more records");
}

// A file with other hard links is still replaced by a new file under its name (so a save
// killed midway never leaves it broken); the other links keep the old content, and the save
// says how many there are, so that the user can be told.
TEST(SafeSave, OtherHardLinksKeepTheOldContentAndAreCounted)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    ASSERT_EQ(link(path.c_str(), (tmp / "link1").c_str()), 0);
    ASSERT_EQ(link(path.c_str(), (tmp / "link2").c_str()), 0);
    SafeSave save;
    ASSERT_EQ(save.Begin(path.c_str()), B_OK) << save.ErrorText();
    EXPECT_EQ(save.OtherLinks(), nlink_t(2));
    write_both(save);
    ASSERT_EQ(save.Commit(), B_OK) << save.ErrorText();
    EXPECT_EQ(read_file(path), "records;text;more records");
    EXPECT_EQ(read_file(tmp / "link1"), kOld);
    EXPECT_EQ(read_file(tmp / "link2"), kOld);

    // The new file has a single name: the next save finds no other links.
    SafeSave next;
    ASSERT_EQ(next.Begin(path.c_str()), B_OK);
    EXPECT_EQ(next.OtherLinks(), nlink_t(0));
}

// A file whose write permission is off is not replaced, although its folder would let a new
// file take its place; a writable one beside it is saved. Root passes every permission check,
// so the saves run in a child process as an ordinary user.
TEST(SafeSave, AFileThatMayNotBeWrittenIsRefused)
{
    TempFolder tmp;
    const std::string folder = tmp / "folder";
    ASSERT_EQ(chmod(tmp.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::string locked = folder + "/locked.tals";
    const std::string open = folder + "/open.tals";
    write_file(locked, kOld);
    write_file(open, kOld);
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(chmod(open.c_str(), 0666), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(10);
        SafeSave refused;
        if (refused.Begin(locked.c_str()) != B_PERMISSION_DENIED ||
            strcmp(refused.ErrorText(), "the file is read-only") != 0)
            _exit(11);
        SafeSave save;
        if (save.Begin(open.c_str()) != B_OK)
            _exit(12);
        write_both(save);
        _exit(save.Commit() == B_OK ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10)
        GTEST_SKIP() << "no ordinary user to run as (uid 65534 is not mapped here)";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10: no ordinary user, 11: not refused, 12: the writable "
                                         "file refused, 13: its save failed";
    EXPECT_EQ(read_file(locked), kOld);
    EXPECT_EQ(read_file(open), "records;text;more records");
    EXPECT_EQ(list_folder(folder), (std::vector<std::string>{"locked.tals", "open.tals"}));
}

// The next save removes the new file of a killed save of the same target, and nothing else:
// not a save's file that is locked (here or in another process), not another target's, not
// anything else that merely looks alike.
TEST(SafeSave, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    const std::string killed = leave_a_killed_save(path);
    ASSERT_EQ(killed.compare(0, 17, ".doc.tals.saving-"), 0) << killed;
    EXPECT_EQ(read_file(tmp / killed), "reco");
    const std::string other = leave_a_killed_save(tmp / "other.tals");

    // Files that only look like leftovers, and two that are new files of saves under way.
    const std::vector<std::string> files = {".doc.tals.backup",         ".doc.tals.saving-Ab12C",
                                            ".doc.tals.saving-Ab12Cde", ".doc.tals.saving-Ab-2Cd",
                                            "doc.tals.saving-Ab12Cd",   ".doc.tals.saving-Here00",
                                            ".doc.tals.saving-There0",  "linked"};
    for (const std::string& name : files)
        write_file(tmp / name, "someone's " + name);
    ASSERT_EQ(link((tmp / "linked").c_str(), (tmp / ".doc.tals.saving-H4rd00").c_str()), 0);
    ASSERT_EQ(mkdir((tmp / ".doc.tals.saving-Fo1der").c_str(), 0755), 0);
    ASSERT_EQ(symlink("linked", (tmp / ".doc.tals.saving-L1nk00").c_str()), 0);
    ASSERT_EQ(mkfifo((tmp / ".doc.tals.saving-F1f000").c_str(), 0644), 0);
    const int here = open((tmp / ".doc.tals.saving-Here00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(here, 0);
    ASSERT_EQ(flock(here, LOCK_EX | LOCK_NB), 0);
    LockInAnotherProcess there(tmp / ".doc.tals.saving-There0");
    ASSERT_TRUE(there.Locked());

    std::vector<std::string> expected = list_folder(tmp.Path());
    expected.erase(std::find(expected.begin(), expected.end(), killed));
    SafeSave save;
    ASSERT_EQ(save.Begin(path.c_str()), B_OK) << save.ErrorText();
    write_both(save);
    ASSERT_EQ(save.Commit(), B_OK) << save.ErrorText();
    close(here);
    there.LetGo();

    EXPECT_EQ(read_file(path), "records;text;more records");
    EXPECT_EQ(list_folder(tmp.Path()), expected);
    EXPECT_EQ(read_file(tmp / other), "reco");
    for (const std::string& name : files)
        EXPECT_EQ(read_file(tmp / name), "someone's " + name);
    EXPECT_EQ(read_file(tmp / ".doc.tals.saving-H4rd00"), "someone's linked");

    // Once unlocked, the others' files are left over too, and the next save takes them.
    SafeSave next;
    ASSERT_EQ(next.Begin(path.c_str()), B_OK) << next.ErrorText();
    ASSERT_EQ(next.Commit(), B_OK) << next.ErrorText();
    for (const char* name : {".doc.tals.saving-Here00", ".doc.tals.saving-There0"})
        expected.erase(std::find(expected.begin(), expected.end(), name));
    EXPECT_EQ(list_folder(tmp.Path()), expected);
}

// A save killed at any point of its way after another killed save leaves one file at most
// beside the target, which holds the old or the new content all along.
TEST(SafeSave, SavesKilledOneAfterAnotherLeaveOneFileAtMost)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);
    int32 point = 1;
    for (;; point++) {
        SCOPED_TRACE("killed at point " + std::to_string(point));
        leave_a_killed_save(path);
        if (!kill_a_save(path, point, 3))
            break;
        EXPECT_LE(list_folder(tmp.Path()).size(), 2u);
        const std::string now = read_file(path);
        EXPECT_TRUE(now == kOld || now == "records;text;more records") << now;
    }
    EXPECT_GE(point, 10) << "the save passed fewer points than it has steps";
    EXPECT_EQ(read_file(path), "records;text;more records");
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});
}

// A name too long to keep whole in the new file's name still finds its own leftover.
TEST(SafeSave, ALongNameFindsItsLeftover)
{
    TempFolder tmp;
    const std::string path = tmp / std::string(NAME_MAX, 'd');
    write_file(path, kOld);
    const std::string killed = leave_a_killed_save(path);
    ASSERT_EQ(killed.size(), size_t(NAME_MAX));
    SafeSave save;
    ASSERT_EQ(save.Begin(path.c_str()), B_OK) << save.ErrorText();
    write_both(save);
    ASSERT_EQ(save.Commit(), B_OK) << save.ErrorText();
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{std::string(NAME_MAX, 'd')});
}

// Two saves of one target at once, in one process or in two: each keeps its new file, and
// the last to commit wins whole.
TEST(SafeSave, ASaveUnderWayKeepsItsNewFile)
{
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";
    write_file(path, kOld);

    SafeSave first;
    ASSERT_EQ(first.Begin(path.c_str()), B_OK);
    first.File().Write("first", 5);
    SafeSave second;
    ASSERT_EQ(second.Begin(path.c_str()), B_OK);
    second.File().Write("second", 6);
    EXPECT_EQ(list_folder(tmp.Path()).size(), 3u);
    ASSERT_EQ(second.Commit(), B_OK) << second.ErrorText();
    EXPECT_EQ(read_file(path), "second");
    ASSERT_EQ(first.Commit(), B_OK) << first.ErrorText();
    EXPECT_EQ(read_file(path), "first");
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});

    int begun[2];
    int go[2];
    ASSERT_EQ(pipe(begun), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SafeSave save;
        char byte = save.Begin(path.c_str()) == B_OK ? 'y' : 'n';
        save.File().Write("theirs", 6);
        static_cast<void>(write(begun[1], &byte, 1) == 1);
        if (read(go[0], &byte, 1) != 1)
            _exit(10);
        _exit(save.Commit() == B_OK ? 0 : 11);
    }
    char byte = 'n';
    ASSERT_EQ(read(begun[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    SafeSave mine;
    ASSERT_EQ(mine.Begin(path.c_str()), B_OK);
    mine.File().Write("mine", 4);
    ASSERT_EQ(mine.Commit(), B_OK) << mine.ErrorText();
    EXPECT_EQ(read_file(path), "mine");
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int fd : {begun[0], begun[1], go[0], go[1]})
        close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not told to go on, 11: its commit failed";
    EXPECT_EQ(read_file(path), "theirs");
    EXPECT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"});
}
