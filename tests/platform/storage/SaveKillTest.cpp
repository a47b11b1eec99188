// A save killed at any point of its way leaves the old document or the new one, byte for byte,
// and at most one leftover new file beside it, which the next save removes.
#include <csignal>
#include <cstdint>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/xattr.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/SafeSave.h"
#include "tests/platform/storage/StorageTestSupport.h"

extern char** environ;

namespace {

const int kKills = 1000;

// The save probe: a program that saves a document of made-up cursors as a document window
// does, each save in a child process of its own, killed where it is asked to be.
class SaveProbe
{
public:
    struct Save
    {
        int status = -1;
        int points = -1;
    };

    SaveProbe(const std::string& path, int cursors)
    {
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> words = {TALLIS_SAVE_PROBE, path, std::to_string(cursors)};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        const int spawned = posix_spawn(&fChild, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        fRequests = fdopen(input[1], "w");
        fAnswers = fdopen(output[0], "r");
        if (spawned != 0)
            fChild = -1;
    }

    ~SaveProbe()
    {
        if (fRequests != nullptr)
            fclose(fRequests);
        if (fAnswers != nullptr)
            fclose(fAnswers);
        if (fChild > 0)
            waitpid(fChild, nullptr, 0);
    }

    bool Running() const { return fChild > 0 && fRequests != nullptr && fAnswers != nullptr; }

    // Saves the variant (0 or 1), killed at the point (0: never) after that many bytes.
    Save Run(int variant, int point = 0, uint64_t after = 0)
    {
        Save save;
        fprintf(fRequests, "%d %d %llu\n", variant, point, (unsigned long long)after);
        if (fflush(fRequests) != 0 || fscanf(fAnswers, "%d %d", &save.status, &save.points) != 2)
            save.status = -1;
        return save;
    }

private:
    pid_t fChild = -1;
    FILE* fRequests = nullptr;
    FILE* fAnswers = nullptr;
};

bool saved(const SaveProbe::Save& save)
{
    return WIFEXITED(save.status) && WEXITSTATUS(save.status) == 0;
}

// The save the next kill is measured against: the old document put back by a save of this
// process, which must also take away whatever the killed save left.
std::string save_old(const std::string& path, const std::string& content)
{
    SafeSave save;
    if (save.Begin(path.c_str()) != B_OK)
        return save.ErrorText();
    save.File().Write(content.data(), content.size());
    return save.Commit() == B_OK ? "" : save.ErrorText();
}

uint64_t chosen_seed()
{
    const char* given = getenv("TALLIS_SAVE_KILL_SEED");
    if (given != nullptr && given[0] != '\0')
        return strtoull(given, nullptr, 10);
    std::random_device device;
    return (uint64_t(device()) << 32) | device();
}

class KilledSave : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(KilledSave, LeavesTheOldOrTheNewDocument)
{
    const uint64_t seed = chosen_seed();
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 " (TALLIS_SAVE_KILL_SEED=" + std::to_string(seed) + " replays it)");
    std::mt19937_64 random(seed);
    TempFolder tmp;
    const std::string path = tmp / "doc.tals";

    // The two documents as the program writes them; the second save, over the first, tells
    // how many points a save passes.
    SaveProbe probe(path, GetParam());
    ASSERT_TRUE(probe.Running());
    ASSERT_TRUE(saved(probe.Run(0)));
    const std::string old = read_file(path);
    const SaveProbe::Save made = probe.Run(1);
    ASSERT_TRUE(saved(made));
    const std::string replacement = read_file(path);
    const int points = made.points;
    ASSERT_EQ(old.size(), size_t(10 + 99 * GetParam()));
    ASSERT_NE(old, replacement);
    // At least: making and locking the new file, the write, the flush, carrying over, the
    // sync, the close, the rename, the folder's sync, and the end.
    ASSERT_GE(points, 10);
    // An attribute for the saves to carry over, where the file system keeps them.
    setxattr(path.c_str(), "user.mime_type", "application/x-vnd.Tallis-doc", 28, 0);

    ASSERT_EQ(save_old(path, old), "");

    std::set<int> pointsHit;
    int keptOld = 0;
    int gotNew = 0;
    int leftOver = 0;
    int cutShort = 0;
    for (int kill = 0; kill < kKills; kill++) {
        const int point = 1 + int(random() % uint64_t(points));
        const uint64_t after = random();
        const std::string where = "kill " + std::to_string(kill) + " at point " +
                                  std::to_string(point) + ", " + std::to_string(after) +
                                  " bytes after";
        const SaveProbe::Save killed = probe.Run(1, point, after);
        ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
            << where << ": the save was not killed (status " << killed.status << ")";
        pointsHit.insert(point);

        const std::string now = read_file(path);
        ASSERT_TRUE(now == old || now == replacement)
            << where << ": the document holds " << now.size() << " bytes, neither old nor new";
        (now == old ? keptOld : gotNew)++;
        std::vector<std::string> beside = list_folder(tmp.Path());
        beside.erase(std::remove(beside.begin(), beside.end(), "doc.tals"), beside.end());
        ASSERT_LE(beside.size(), 1u) << where << ": more than one file beside the document";
        if (!beside.empty()) {
            ASSERT_EQ(beside[0].compare(0, 10, ".doc.tals."), 0) << where << ": " << beside[0];
            leftOver++;
            const size_t size = read_file(tmp / beside[0]).size();
            cutShort += size > 0 && size < replacement.size() ? 1 : 0;
        }

        // The next save puts the old document back and takes the leftover away.
        ASSERT_EQ(save_old(path, old), "") << where;
        ASSERT_EQ(list_folder(tmp.Path()), std::vector<std::string>{"doc.tals"})
            << where << ": the next save kept what the killed one left";
        ASSERT_EQ(read_file(path), old) << where;
    }
    // The kills fell everywhere: on every point, before the rename and after it, inside the
    // write, and with leftovers for the next save to remove.
    EXPECT_EQ(int(pointsHit.size()), points);
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(gotNew, 0);
    EXPECT_GT(leftOver, 0);
    EXPECT_GT(cutShort, 0);
}

INSTANTIATE_TEST_SUITE_P(Cursors, KilledSave, ::testing::Values(1, 10, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Of" + std::to_string(info.param);
                         });
