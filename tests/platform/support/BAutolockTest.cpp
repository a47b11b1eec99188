// The scoped lock: held for exactly its scope, recursively, on every way out of it, and never
// given back when it was not taken.
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/support/BAutolock.h"
#include "platform/support/BLocker.h"

namespace {

// Whether another thread can take the lock at once, as it can only when nobody holds it.
bool FreeForOthers(BLocker& locker)
{
    status_t tried = B_ERROR;
    std::thread([&] {
        tried = locker.LockWithTimeout(0);
        if (tried == B_OK)
            locker.Unlock();
    }).join();
    return tried == B_OK;
}

TEST(BAutolockTest, HoldsTheLockForItsScopeRecursively)
{
    BLocker locker;
    {
        BAutolock outer(locker);
        EXPECT_TRUE(outer.IsLocked());
        EXPECT_EQ(1, locker.CountLocks());
        {
            BAutolock inner(&locker);
            EXPECT_TRUE(inner.IsLocked());
            EXPECT_EQ(2, locker.CountLocks());
        }
        EXPECT_EQ(1, locker.CountLocks());
        EXPECT_FALSE(FreeForOthers(locker));
    }
    EXPECT_EQ(0, locker.CountLocks());
    EXPECT_TRUE(FreeForOthers(locker));
}

TEST(BAutolockTest, EveryWayOutGivesTheLockBack)
{
    BLocker locker;
    auto early = [&](bool leave) {
        BAutolock lock(locker);
        if (leave)
            return 1;
        return 2;
    };
    EXPECT_EQ(1, early(true));
    EXPECT_EQ(2, early(false));
    EXPECT_EQ(0, locker.CountLocks());

    EXPECT_THROW(
        {
            BAutolock lock(locker);
            throw std::runtime_error("unwinding");
        },
        std::runtime_error);
    EXPECT_EQ(0, locker.CountLocks());
    EXPECT_TRUE(FreeForOthers(locker));
}

// An object whose lock is refused, as a quitting looper's is.
struct Refusing
{
    bool Lock()
    {
        locks++;
        return false;
    }
    void Unlock() { unlocks++; }
    int locks = 0;
    int unlocks = 0;
};

TEST(BAutolockTest, WhatWasNotLockedIsNotUnlocked)
{
    Refusing refusing;
    {
        BAutolock lock(&refusing);
        EXPECT_FALSE(lock.IsLocked());
    }
    EXPECT_EQ(1, refusing.locks);
    EXPECT_EQ(0, refusing.unlocks);

    BLocker* none = nullptr;
    BAutolock lock(none);
    EXPECT_FALSE(lock.IsLocked());
}

} // namespace
