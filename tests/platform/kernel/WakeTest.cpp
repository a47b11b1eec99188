// The wake-up checkpoint that idle loopers wait at.
#include <atomic>

#include <gtest/gtest.h>

#include "platform/kernel/LayerThread.h"
#include "platform/kernel/OS.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

struct Waker
{
    std::atomic<int32> wakes{0};

    static int32 Run(void* data)
    {
        Waker* waker = static_cast<Waker*>(data);
        for (;;) {
            wait_for_wake(B_INFINITE_TIMEOUT);
            waker->wakes++;
        }
    }
};

} // namespace

TEST(WakeTest, AWakeBeforeTheWaitIsKept)
{
    wake_thread(find_thread(nullptr));
    EXPECT_EQ(wait_for_wake(B_INFINITE_TIMEOUT), B_OK);
    // The wake was used up by the first wait.
    EXPECT_EQ(wait_for_wake(0), B_TIMED_OUT);
    EXPECT_EQ(wait_for_wake(1000), B_TIMED_OUT);
}

TEST(WakeTest, AWaitingThreadReceivesAndCanBeSuspendedAndKilled)
{
    Waker waker;
    thread_id thread = spawn_thread(Waker::Run, "waker", B_NORMAL_PRIORITY, &waker);
    resume_thread(thread);
    ASSERT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_RECEIVING; }));

    wake_thread(thread);
    ASSERT_TRUE(WaitFor([&] { return waker.wakes == 1; }));

    ASSERT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_RECEIVING; }));
    ASSERT_EQ(suspend_thread(thread), B_OK);
    EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);
    // A wake that comes while the thread is suspended waits for the resume.
    wake_thread(thread);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(waker.wakes, 1);
    ASSERT_EQ(resume_thread(thread), B_OK);
    EXPECT_TRUE(WaitFor([&] { return waker.wakes == 2; }));

    EXPECT_EQ(kill_thread(thread), B_OK);
    thread_info info;
    EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
}
