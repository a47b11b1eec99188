// The recursive, owned lock.
#include "platform/support/BLocker.h"

#include <algorithm>
#include <chrono>

#include "platform/kernel/LayerThread.h"
#include "platform/kernel/OS.h"

namespace {

// Builds the lock from an owner and a count, guarded by a mutex that is held only while they are
// looked at or changed, not for as long as the lock is owned. Every way of locking goes through
// Acquire, which sleeps on the condition until the lock is free or the caller's flag tells it to
// give up. The owner must call Unlock once for each successful lock.
const thread_id kNobody = -1;

} // namespace

BLocker::BLocker() : BLocker(nullptr) {}

BLocker::BLocker(const char* name)
    : fName(name != nullptr ? name : "some BLocker"), fOwner(kNobody), fCount(0)
{
}

BLocker::~BLocker() = default;

bool BLocker::Lock()
{
    return Acquire(B_INFINITE_TIMEOUT, nullptr) == B_OK;
}

status_t BLocker::LockWithTimeout(bigtime_t timeout)
{
    return Acquire(timeout, nullptr);
}

bool BLocker::LockUnless(const std::atomic<bool>& giveUp)
{
    return Acquire(B_INFINITE_TIMEOUT, &giveUp) == B_OK;
}

status_t BLocker::Acquire(bigtime_t timeout, const std::atomic<bool>* giveUp)
{
    thread_id self = find_thread(nullptr);
    std::unique_lock<std::mutex> lock(fMutex);
    // The holder gets in again without waiting, and before its flag is looked at, so a nested lock
    // succeeds even when giveUp is raised.
    if (fOwner == self) {
        fCount++;
        return B_OK;
    }
    auto ready = [&] { return fOwner == kNobody || (giveUp != nullptr && giveUp->load()); };
    if (timeout == B_INFINITE_TIMEOUT) {
        fCondition.wait(lock, ready);
    } else {
        // The deadline is fixed once, so early wakeups do not lengthen the wait. A negative
        // timeout counts as 0, which still takes a free lock because the condition is tested
        // before sleeping.
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(std::max<bigtime_t>(timeout, 0));
        if (!fCondition.wait_until(lock, deadline, ready))
            return B_TIMED_OUT;
    }
    // Giving up wins even when the lock is free.
    if (giveUp != nullptr && giveUp->load())
        return B_INTERRUPTED;
    fOwner = self;
    fCount = 1;
    return B_OK;
}

void BLocker::Unlock()
{
    thread_id self = find_thread(nullptr);
    std::lock_guard<std::mutex> guard(fMutex);
    if (fOwner != self)
        layer_fatal("a BLocker was unlocked by a thread that does not hold it");
    if (--fCount == 0) {
        fOwner = kNobody;
        // Every waiter, since one that gives up would not pass the lock on.
        fCondition.notify_all();
    }
}

void BLocker::WakeWaiters()
{
    // Under the mutex, the wake cannot fall between a waiter's test of its flag and its going to
    // sleep, where it would be lost.
    std::lock_guard<std::mutex> guard(fMutex);
    fCondition.notify_all();
}

void BLocker::RaiseAndWake(std::atomic<bool>& flag)
{
    std::lock_guard<std::mutex> guard(fMutex);
    flag = true;
    fCondition.notify_all();
}

void BLocker::Synchronize()
{
    // The empty section is the point: it waits for a RaiseAndWake that still holds the mutex.
    std::lock_guard<std::mutex> guard(fMutex);
}

bool BLocker::IsLocked() const
{
    thread_id self = find_thread(nullptr);
    std::lock_guard<std::mutex> guard(fMutex);
    return fOwner == self;
}

thread_id BLocker::LockingThread() const
{
    std::lock_guard<std::mutex> guard(fMutex);
    return fOwner == kNobody ? B_ERROR : fOwner;
}

int32 BLocker::CountLocks() const
{
    std::lock_guard<std::mutex> guard(fMutex);
    return fCount;
}
