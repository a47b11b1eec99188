// A recursive lock owned by one thread at a time, as loopers and the application's shared
// objects use it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/support/SupportDefs.h"

// Taking a BLocker is not a checkpoint: a thread waiting for one is neither suspended nor killed
// there, and application code may snooze while it holds one (a window stays locked while its
// thread waits in a tracking loop). Only the thread that holds the lock may unlock it.
class BLocker
{
public:
    BLocker();
    explicit BLocker(const char* name);
    virtual ~BLocker();

    bool Lock();
    // B_OK, or B_TIMED_OUT when the lock was not free within the timeout (microseconds;
    // B_INFINITE_TIMEOUT waits for ever, 0 only tries).
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();

    // Whether the calling thread holds the lock.
    bool IsLocked() const;
    // The holder, or B_ERROR when nobody holds the lock.
    thread_id LockingThread() const;
    // How many times the holder has taken the lock (0 when free).
    int32 CountLocks() const;
    const char* Name() const { return fName.c_str(); }

private:
    friend class BLooper;

    // The looper's thread waits for its lock this way, so that a Quit from the thread that
    // holds the lock can make it give up: it returns false once giveUp is true, and
    // WakeWaiters makes every waiter look at its flag again.
    bool LockUnless(const std::atomic<bool>& giveUp);
    void WakeWaiters();
    // Sets the flag and wakes every waiter under the lock's own mutex. A quitter that touches
    // the looper no more after this, and a looper that passes Synchronize before it is deleted,
    // never meet over freed memory.
    void RaiseAndWake(std::atomic<bool>& flag);
    void Synchronize();
    status_t Acquire(bigtime_t timeout, const std::atomic<bool>* giveUp);

    std::string fName;
    mutable std::mutex fMutex;
    std::condition_variable fCondition;
    thread_id fOwner;
    int32 fCount;
};
