// Spawning, suspending, resuming and killing threads, and the states the kernel reports.
#include <atomic>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/LayerThread.h"
#include "platform/kernel/OS.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

// Real threads are driven through the kernel calls here, and their states, exit values and side
// effects are checked from outside. A spawned thread waits for resume_thread, reports through
// atomics passed as its data, and is then waited for or killed before those atomics leave the
// test's stack. WaitFor covers events that take an unknown time, while short fixed sleeps are used
// to show that something does not happen. SnoozeLoop and StartLoop supply the endless thread that
// several of the suspend and kill tests share.
bool Ended(thread_id thread)
{
    thread_info info;
    return get_thread_info(thread, &info) == B_BAD_THREAD_ID;
}

// A thread that counts the turns of a snooze loop, the shape of the cursor animator.
struct SnoozeLoop
{
    std::atomic<int32> turns{0};
    std::atomic<bool> destroyed{false};

    // Its destructor runs as the thread's stack unwinds, so the flag tells an orderly end from a
    // thread that was simply cut off.
    struct Guard
    {
        SnoozeLoop* loop;
        ~Guard() { loop->destroyed = true; }
    };

    // The loop has no exit of its own. A test must kill the thread before its SnoozeLoop goes out
    // of scope, or the thread would keep writing to a dead object.
    static int32 Run(void* data)
    {
        SnoozeLoop* loop = static_cast<SnoozeLoop*>(data);
        Guard guard{loop};
        for (;;) {
            loop->turns++;
            snooze(1000);
        }
        return 0;
    }
};

// Returns a thread that has been resumed but may not have made a turn yet, so callers that need
// one wait for turns to rise. EXPECT is used because ASSERT cannot return from a function with a
// result.
thread_id StartLoop(SnoozeLoop* loop)
{
    thread_id thread = spawn_thread(SnoozeLoop::Run, "snooze loop", B_LOW_PRIORITY, loop);
    EXPECT_GT(thread, 0);
    EXPECT_EQ(resume_thread(thread), B_OK);
    return thread;
}

// The number itself travels in the data pointer, so no object has to outlive the thread.
int32 ReturnData(void* data)
{
    return int32(reinterpret_cast<intptr_t>(data));
}

} // namespace

TEST(ThreadTest, SpawnedThreadDoesNotRunUntilResumed)
{
    std::atomic<bool> ran{false};
    thread_id thread = spawn_thread(
        [](void* data) -> int32 {
            static_cast<std::atomic<bool>*>(data)->store(true);
            return 7;
        },
        "not yet", B_NORMAL_PRIORITY, &ran);
    ASSERT_GT(thread, 0);

    EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);
    // A negative check: however long we look, the entry must not have run.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);

    EXPECT_EQ(resume_thread(thread), B_OK);
    status_t exitValue = 0;
    EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_TRUE(ran);
    // The entry's return value arrives as the exit value.
    EXPECT_EQ(exitValue, 7);
}

TEST(ThreadTest, KillingANeverResumedThreadEndsItWithoutRunningIt)
{
    std::atomic<bool> ran{false};
    thread_id thread = spawn_thread(
        [](void* data) -> int32 {
            static_cast<std::atomic<bool>*>(data)->store(true);
            return 0;
        },
        "never", B_NORMAL_PRIORITY, &ran);
    ASSERT_GT(thread, 0);

    EXPECT_EQ(kill_thread(thread), B_OK);
    EXPECT_TRUE(Ended(thread));
    EXPECT_FALSE(ran);
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

TEST(ThreadTest, WaitForThreadGivesTheExitValue)
{
    thread_id returned = spawn_thread(ReturnData, "returns", B_NORMAL_PRIORITY,
                                      reinterpret_cast<void*>(intptr_t(42)));
    // exit_thread does not come back, so the lambda needs no return statement; -5 shows that
    // negative values pass through unchanged.
    thread_id exited =
        spawn_thread([](void*) -> int32 { exit_thread(-5); }, "exits", B_NORMAL_PRIORITY, nullptr);
    ASSERT_GT(returned, 0);
    ASSERT_GT(exited, 0);
    resume_thread(returned);
    resume_thread(exited);

    status_t value = 0;
    EXPECT_EQ(wait_for_thread(returned, &value), B_OK);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(wait_for_thread(exited, &value), B_OK);
    EXPECT_EQ(value, -5);
    // The exit value is collected once; afterwards the thread is unknown.
    EXPECT_EQ(wait_for_thread(exited, &value), B_BAD_THREAD_ID);
}

TEST(ThreadTest, WaitForThreadCollectsAThreadThatHasAlreadyEnded)
{
    thread_id thread =
        spawn_thread(ReturnData, "quick", B_NORMAL_PRIORITY, reinterpret_cast<void*>(intptr_t(3)));
    resume_thread(thread);
    // The thread's information is already gone here, yet its exit value is held until someone
    // collects it.
    ASSERT_TRUE(WaitFor([&] { return Ended(thread); }));
    status_t value = 0;
    EXPECT_EQ(wait_for_thread(thread, &value), B_OK);
    EXPECT_EQ(value, 3);
}

TEST(ThreadTest, WaitForThreadStartsANeverResumedThread)
{
    thread_id thread =
        spawn_thread(ReturnData, "waited", B_NORMAL_PRIORITY, reinterpret_cast<void*>(intptr_t(9)));
    // There is no resume_thread before this: waiting starts the thread itself, as it would
    // otherwise wait for ever.
    status_t value = 0;
    EXPECT_EQ(wait_for_thread(thread, &value), B_OK);
    EXPECT_EQ(value, 9);
}

TEST(ThreadTest, SuspendReturnsWithTheLoopParkedUntilResume)
{
    SnoozeLoop loop;
    thread_id thread = StartLoop(&loop);
    ASSERT_TRUE(WaitFor([&] { return loop.turns > 2; }));

    ASSERT_EQ(suspend_thread(thread), B_OK);
    EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);
    // Read after suspend_thread has returned, when the loop is already parked; read earlier, it
    // could miss a last turn.
    int32 parkedAt = loop.turns;
    // A negative check: no turn of the loop may run while it is suspended.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(loop.turns, parkedAt);
    EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);

    ASSERT_EQ(resume_thread(thread), B_OK);
    EXPECT_NE(StateOf(thread), B_THREAD_SUSPENDED);
    // Several further turns show that the loop runs on, not just that it finished the step it was
    // parked in.
    EXPECT_TRUE(WaitFor([&] { return loop.turns > parkedAt + 2; }));

    EXPECT_EQ(kill_thread(thread), B_OK);
}

TEST(ThreadTest, SuspensionsDoNotNest)
{
    SnoozeLoop loop;
    thread_id thread = StartLoop(&loop);
    ASSERT_EQ(suspend_thread(thread), B_OK);
    // A second suspend also succeeds but adds nothing, so the single resume below is enough to set
    // the loop going.
    ASSERT_EQ(suspend_thread(thread), B_OK);
    int32 parkedAt = loop.turns;

    ASSERT_EQ(resume_thread(thread), B_OK);
    EXPECT_TRUE(WaitFor([&] { return loop.turns > parkedAt; }));
    // The thread is no longer suspended, so there is nothing left to resume.
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
    EXPECT_EQ(kill_thread(thread), B_OK);
}

TEST(ThreadTest, KillEndsASnoozingThreadAndRunsItsDestructors)
{
    SnoozeLoop loop;
    thread_id thread = StartLoop(&loop);
    ASSERT_TRUE(WaitFor([&] { return loop.turns > 0; }));

    ASSERT_EQ(kill_thread(thread), B_OK);
    // kill_thread returns once the thread has unwound.
    EXPECT_TRUE(loop.destroyed);
    EXPECT_TRUE(Ended(thread));
    int32 turns = loop.turns;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(loop.turns, turns);

    // The killed thread is unknown to get_thread_info, but its exit value still waits to be
    // collected. Collecting it removes the last trace, and the calls after it get B_BAD_THREAD_ID.
    status_t value = 0;
    EXPECT_EQ(wait_for_thread(thread, &value), B_OK);
    EXPECT_EQ(value, B_INTERRUPTED);
    EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
    EXPECT_EQ(suspend_thread(thread), B_BAD_THREAD_ID);
}

TEST(ThreadTest, KillEndsASuspendedThread)
{
    SnoozeLoop loop;
    thread_id thread = StartLoop(&loop);
    ASSERT_TRUE(WaitFor([&] { return loop.turns > 0; }));
    // Parked, the loop makes no further turns, so the kill has to wake it for its destructors to
    // run.
    ASSERT_EQ(suspend_thread(thread), B_OK);
    ASSERT_EQ(kill_thread(thread), B_OK);
    EXPECT_TRUE(loop.destroyed);
    EXPECT_TRUE(Ended(thread));
}

TEST(ThreadTest, ApplicationHandlersForStandardExceptionsDoNotStopTheKill)
{
    static std::atomic<bool> caught;
    caught = false;
    std::atomic<bool> started{false};
    thread_id thread = spawn_thread(
        [](void* data) -> int32 {
            static_cast<std::atomic<bool>*>(data)->store(true);
            for (;;) {
                // The kill passes through this block while unwinding. Were it a std::exception,
                // the handler would swallow it and the loop would go round again for ever.
                try {
                    snooze(1000);
                } catch (const std::exception&) {
                    caught = true;
                }
            }
        },
        "catcher", B_NORMAL_PRIORITY, &started);
    resume_thread(thread);
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    EXPECT_EQ(kill_thread(thread), B_OK);
    EXPECT_TRUE(Ended(thread));
    EXPECT_FALSE(caught);
}

TEST(ThreadTest, ReportsRunningAsleepAndSuspended)
{
    // Two flags for the two directions: the thread raises spinning once it is in its loop, and the
    // test clears spin to let it go on to sleep.
    struct Shared
    {
        std::atomic<bool> spin{true};
        std::atomic<bool> spinning{false};
    } shared;
    thread_id thread = spawn_thread(
        [](void* data) -> int32 {
            Shared* shared = static_cast<Shared*>(data);
            shared->spinning = true;
            // Busy on purpose, without a snooze, so that the state stays at running while the test
            // looks.
            while (shared->spin)
                ;
            // This snooze has no end of its own, so the asleep state holds until the test suspends
            // or kills the thread.
            snooze(B_INFINITE_TIMEOUT);
            return 0;
        },
        "states", B_DISPLAY_PRIORITY, &shared);
    ASSERT_GT(thread, 0);

    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_EQ(info.thread, thread);
    EXPECT_STREQ(info.name, "states");
    EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);
    EXPECT_EQ(info.state, B_THREAD_SUSPENDED);

    resume_thread(thread);
    // Resumed counts as running at once, before the thread has been scheduled.
    EXPECT_EQ(StateOf(thread), B_THREAD_RUNNING);
    ASSERT_TRUE(WaitFor([&] { return shared.spinning.load(); }));
    EXPECT_EQ(StateOf(thread), B_THREAD_RUNNING);

    shared.spin = false;
    EXPECT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_ASLEEP; }));
    ASSERT_EQ(suspend_thread(thread), B_OK);
    EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);
    ASSERT_EQ(resume_thread(thread), B_OK);
    // After a suspension the thread goes back to the snooze it was in, so it reports asleep and
    // not running.
    EXPECT_EQ(StateOf(thread), B_THREAD_ASLEEP);

    EXPECT_EQ(kill_thread(thread), B_OK);
    EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
}

TEST(ThreadTest, ASnoozeInterruptedBySuspensionFinishesAfterResume)
{
    // 1 before the nap and 2 after it, so the value tells on which side of the snooze the thread
    // stands.
    std::atomic<int32> phase{0};
    thread_id thread = spawn_thread(
        [](void* data) -> int32 {
            auto phase = static_cast<std::atomic<int32>*>(data);
            phase->store(1);
            snooze(20000);
            phase->store(2);
            return 0;
        },
        "one nap", B_NORMAL_PRIORITY, &phase);
    resume_thread(thread);
    ASSERT_TRUE(WaitFor([&] { return phase == 1; }));
    ASSERT_EQ(suspend_thread(thread), B_OK);
    // Copied while the thread is parked, because after the resume it may move to 2 at any moment.
    int32 parkedPhase = phase;
    ASSERT_EQ(resume_thread(thread), B_OK);
    status_t value = -1;
    EXPECT_EQ(wait_for_thread(thread, &value), B_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(parkedPhase, 1);
    EXPECT_EQ(phase, 2);
}

TEST(ThreadTest, AThreadCanSuspendAndKillItself)
{
    struct Shared
    {
        std::atomic<int32> step{0};
        std::atomic<bool> destroyed{false};
    } shared;
    thread_id thread = spawn_thread(
        [](void* data) -> int32 {
            Shared* shared = static_cast<Shared*>(data);
            // A local object on the thread's stack; its destructor shows that a thread killing
            // itself unwinds as well.
            struct Guard
            {
                Shared* shared;
                ~Guard() { shared->destroyed = true; }
            } guard{shared};
            shared->step = 1;
            // Does not return until another thread resumes this one, which is why the test sees
            // step at 1.
            suspend_thread(find_thread(nullptr));
            shared->step = 2;
            // Does not return at all, so step must stay at 2 and the exit value is B_INTERRUPTED
            // instead of 0.
            kill_thread(find_thread(nullptr));
            shared->step = 3;
            return 0;
        },
        "self", B_NORMAL_PRIORITY, &shared);
    resume_thread(thread);
    ASSERT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_SUSPENDED; }));
    EXPECT_EQ(shared.step, 1);

    resume_thread(thread);
    status_t value = 0;
    EXPECT_EQ(wait_for_thread(thread, &value), B_OK);
    EXPECT_EQ(value, B_INTERRUPTED);
    EXPECT_EQ(shared.step, 2);
    EXPECT_TRUE(shared.destroyed);
}

TEST(ThreadTest, FindThreadByNameAndForTheCallingThread)
{
    thread_id self = find_thread(nullptr);
    EXPECT_GT(self, 0);
    EXPECT_EQ(find_thread(nullptr), self);

    thread_id other = -1;
    // Asking for its own id is enough for a std::thread to be given one. The join comes before
    // other is read, so the write has finished.
    std::thread([&] { other = find_thread(nullptr); }).join();
    EXPECT_GT(other, 0);
    EXPECT_NE(other, self);
    // The adopted thread's id ends with it.
    EXPECT_TRUE(Ended(other));

    const char* longName = "a thread name far longer than thirty-one bytes";
    thread_id named = spawn_thread(ReturnData, longName, B_NORMAL_PRIORITY, nullptr);
    thread_info info;
    ASSERT_EQ(get_thread_info(named, &info), B_OK);
    // The stored name is cut to leave room for the null, and a search has to use the cut form.
    EXPECT_EQ(std::string(info.name), std::string(longName, B_OS_NAME_LENGTH - 1));
    EXPECT_EQ(find_thread(info.name), named);

    // The thread was never resumed; waiting runs it to its end and collects it, after which its
    // name is free.
    wait_for_thread(named, nullptr);
    EXPECT_EQ(find_thread(info.name), B_NAME_NOT_FOUND);
}

TEST(ThreadTest, CallsOnUnknownOrUnsuitableThreadsFail)
{
    EXPECT_EQ(resume_thread(-1), B_BAD_THREAD_ID);
    EXPECT_EQ(suspend_thread(0), B_BAD_THREAD_ID);
    EXPECT_EQ(kill_thread(123456789), B_BAD_THREAD_ID);
    thread_info info;
    EXPECT_EQ(get_thread_info(-3, &info), B_BAD_THREAD_ID);
    // A missing entry function is refused at the spawn, with a negative error in place of an id.
    EXPECT_LT(spawn_thread(nullptr, "no entry", B_NORMAL_PRIORITY, nullptr), 0);

    // A thread that spawn_thread did not make cannot be killed, nor wait for itself.
    EXPECT_EQ(kill_thread(find_thread(nullptr)), B_NOT_ALLOWED);
    EXPECT_EQ(wait_for_thread(find_thread(nullptr), nullptr), B_DONT_DO_THAT);
    // A running thread cannot be resumed.
    EXPECT_EQ(resume_thread(find_thread(nullptr)), B_BAD_THREAD_STATE);
}

TEST(ThreadTest, SystemTimeNeverGoesBackwards)
{
    bigtime_t last = system_time();
    for (int i = 0; i < 1000; i++) {
        bigtime_t now = system_time();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(ThreadDeathTest, ACheckpointWithALayerLockHeldStopsTheProgram)
{
    // This style runs the test program afresh for the child instead of continuing from a fork,
    // which would copy just one of the threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            layer_lock_acquired();
            snooze(0);
        },
        "holding a layer lock");
}
