// A scoped lock: it locks a BLocker or a looper as it is made and unlocks it as it goes, so
// every way out of a block (an early return, a killed thread's unwinding) gives the lock back.
#pragma once

#include "platform/support/BLocker.h"

class BAutolock
{
public:
    explicit BAutolock(BLocker& locker) : BAutolock(&locker) {}
    // Locks any object with bool Lock() and void Unlock(): a BLocker, a BLooper or a window,
    // a BBitmap. A null object, or one whose Lock() fails (a looper that is quitting), is not
    // locked and is left alone.
    template <class Lockable>
    explicit BAutolock(Lockable* object) : fObject(object), fUnlock(nullptr)
    {
        if (object != nullptr && object->Lock())
            fUnlock = [](void* locked) { static_cast<Lockable*>(locked)->Unlock(); };
    }
    ~BAutolock()
    {
        if (fUnlock != nullptr)
            fUnlock(fObject);
    }

    BAutolock(const BAutolock&) = delete;
    BAutolock& operator=(const BAutolock&) = delete;

    // Whether the constructor took the lock.
    bool IsLocked() const { return fUnlock != nullptr; }

private:
    void* fObject;
    void (*fUnlock)(void*);
};
