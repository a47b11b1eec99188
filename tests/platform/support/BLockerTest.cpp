// The recursive, owned lock: recursion, ownership across threads and timeouts.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/OS.h"
#include "platform/support/BLocker.h"
#include "tests/platform/kernel/WaitFor.h"

// Drives one lock from the test's own thread and from helper threads, and compares what each side
// is told about owner, depth and waiting. The depth counts nested Lock calls, so as many Unlock
// calls must follow before another thread can get in. Helper threads are joined before the test
// ends, because they use its locals by reference.
TEST(BLockerTest, LocksRecursivelyForItsOwner)
{
    BLocker locker("recursive");
    EXPECT_STREQ(locker.Name(), "recursive");
    EXPECT_FALSE(locker.IsLocked());
    EXPECT_EQ(locker.LockingThread(), B_ERROR);
    EXPECT_EQ(locker.CountLocks(), 0);

    ASSERT_TRUE(locker.Lock());
    ASSERT_TRUE(locker.Lock());
    // A timeout of zero succeeds because the caller already owns the lock. It adds a third level,
    // hence the three Unlock calls below.
    EXPECT_EQ(locker.LockWithTimeout(0), B_OK);
    EXPECT_TRUE(locker.IsLocked());
    EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
    EXPECT_EQ(locker.CountLocks(), 3);

    locker.Unlock();
    locker.Unlock();
    EXPECT_TRUE(locker.IsLocked());
    locker.Unlock();
    EXPECT_FALSE(locker.IsLocked());
    EXPECT_EQ(locker.CountLocks(), 0);
}

TEST(BLockerTest, AnotherThreadSeesTheOwnerAndTimesOut)
{
    BLocker locker;
    ASSERT_TRUE(locker.Lock());
    thread_id owner = find_thread(nullptr);

    bool otherIsLocked = true;
    // The starting values differ from the expected results, so a result that the thread does not
    // store makes the test fail.
    thread_id seenOwner = 0;
    status_t tried = B_OK, waited = B_OK;
    std::thread([&] {
        // IsLocked answers for the calling thread: false here, although the lock is held.
        // LockingThread names the holder to other threads too.
        otherIsLocked = locker.IsLocked();
        seenOwner = locker.LockingThread();
        tried = locker.LockWithTimeout(0);
        waited = locker.LockWithTimeout(2000);
    }).join();
    EXPECT_FALSE(otherIsLocked);
    EXPECT_EQ(seenOwner, owner);
    EXPECT_EQ(tried, B_TIMED_OUT);
    EXPECT_EQ(waited, B_TIMED_OUT);
    // The two attempts that timed out leave the owner's depth at one.
    EXPECT_EQ(locker.CountLocks(), 1);
    locker.Unlock();
}

TEST(BLockerTest, AWaiterGetsTheLockOnlyWhenTheLastLevelIsReleased)
{
    BLocker locker;
    locker.Lock();
    locker.Lock();
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        locker.Lock();
        acquired = true;
        locker.Unlock();
    });
    locker.Unlock();
    // A negative check: one level is still held, so the waiter must not get in.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(acquired);
    locker.Unlock();
    EXPECT_TRUE(WaitFor([&] { return acquired.load(); }));
    waiter.join();
    EXPECT_EQ(locker.LockingThread(), B_ERROR);
}

TEST(BLockerTest, ManyThreadsExcludeEachOther)
{
    BLocker locker;
    // A plain integer, guarded by the lock alone: 4 threads times 2000 rounds give 8000, and a
    // lost update would leave it lower.
    int32 counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; i++) {
                locker.Lock();
                locker.Lock();
                counter++;
                locker.Unlock();
                locker.Unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 8000);
}

TEST(BLockerDeathTest, UnlockingALockOneDoesNotHoldStopsTheProgram)
{
    // In this style the child process runs the test program afresh up to the death statement,
    // which suits a program whose other tests start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BLocker locker;
    EXPECT_DEATH(locker.Unlock(), "does not hold it");
}
