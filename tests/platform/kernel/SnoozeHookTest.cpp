// The test hooks of snooze: seeing the durations asked for, and not sleeping them.
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/LayerThread.h"
#include "platform/kernel/OS.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

// An observer and a switch in snooze let these tests see the requested durations and skip the
// waiting. The fixture installs Record before each test and puts both hooks back afterwards, while
// snoozing threads add to a shared list under this lock. Tests must turn sleeping off before they
// resume a thread, or its first snooze could really wait.
std::mutex gSeenLock;
std::vector<std::pair<thread_id, bigtime_t>> gSeen;

void Record(thread_id thread, bigtime_t microseconds)
{
    std::lock_guard<std::mutex> guard(gSeenLock);
    gSeen.emplace_back(thread, microseconds);
}

class SnoozeHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> guard(gSeenLock);
        gSeen.clear();
        set_snooze_observer(Record);
    }
    // The hooks outlive a test, so later tests would run without real sleeps if they were not
    // restored.
    void TearDown() override
    {
        set_snooze_observer(nullptr);
        set_snooze_sleeps(true);
    }

    // Returns a copy, so the caller can examine it without holding the lock.
    std::vector<std::pair<thread_id, bigtime_t>> Seen()
    {
        std::lock_guard<std::mutex> guard(gSeenLock);
        return gSeen;
    }
};

} // namespace

TEST_F(SnoozeHookTest, TheObserverSeesEveryDurationWithTheThread)
{
    thread_id thread = spawn_thread(
        [](void*) -> int32 {
            snooze(100000);
            snooze(0);
            return 0;
        },
        "napper", B_NORMAL_PRIORITY, nullptr);
    set_snooze_sleeps(false);
    resume_thread(thread);
    ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);

    auto seen = Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(thread, bigtime_t(100000)));
    EXPECT_EQ(seen[1], std::make_pair(thread, bigtime_t(0)));
}

TEST_F(SnoozeHookTest, WithoutSleepingAnHourLongSnoozeReturns)
{
    set_snooze_sleeps(false);
    thread_id thread = spawn_thread(
        [](void*) -> int32 {
            // This is 3,600,000,000 microseconds, too large for 32 bits, hence the LL.
            snooze(3600LL * 1000000);
            return 1;
        },
        "long nap", B_NORMAL_PRIORITY, nullptr);
    resume_thread(thread);
    status_t value = 0;
    ASSERT_EQ(wait_for_thread(thread, &value), B_OK);
    EXPECT_EQ(value, 1);
}

TEST_F(SnoozeHookTest, WithoutSleepingSnoozeIsStillACheckpoint)
{
    set_snooze_sleeps(false);
    // Static because a lambda without captures cannot reach a local; it is reset below for
    // repeated runs.
    static std::atomic<int32> turns;
    turns = 0;
    thread_id thread = spawn_thread(
        [](void*) -> int32 {
            for (;;) {
                turns++;
                snooze(100000);
            }
        },
        "spinner", B_NORMAL_PRIORITY, nullptr);
    resume_thread(thread);
    ASSERT_TRUE(WaitFor([] { return turns > 10; }));
    // The loop never sleeps, so it can park only if snooze still honours suspension.
    ASSERT_EQ(suspend_thread(thread), B_OK);
    int32 parkedAt = turns;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(turns, parkedAt);
    EXPECT_EQ(kill_thread(thread), B_OK);
}
