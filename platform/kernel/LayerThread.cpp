// Layer-lock bookkeeping, the wake-up checkpoint and the snooze test hooks.
#include "platform/kernel/LayerThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/ThreadControl.h"
#include "platform/support/AppIdentity.h"

namespace {

// Each thread counts its own locks, so the count needs no atomics and speaks for the calling
// thread alone.
thread_local int32 tLayerLocks = 0;
std::atomic<snooze_observer> gSnoozeObserver{nullptr};
std::atomic<bool> gSnoozeSleeps{true};

} // namespace

void layer_lock_acquired()
{
    tLayerLocks++;
}

void layer_lock_released()
{
    // Checked before the decrement: a count of -1 would rise to 0 at the next acquire, and a
    // checkpoint would then see no lock while one is held.
    if (tLayerLocks <= 0)
        layer_fatal("a layer lock was released that the thread did not hold");
    tLayerLocks--;
}

int32 layer_locks_held()
{
    return tLayerLocks;
}

status_t wait_for_wake(bigtime_t timeout)
{
    return ThreadControl::Current()->WaitForWake(timeout);
}

void wake_thread(thread_id thread)
{
    // The shared pointer keeps the control alive through Wake, even if the thread ends meanwhile.
    if (std::shared_ptr<ThreadControl> control = ThreadControl::Find(thread))
        control->Wake();
}

void set_snooze_observer(snooze_observer observer)
{
    gSnoozeObserver.store(observer);
}

void set_snooze_sleeps(bool sleeps)
{
    gSnoozeSleeps.store(sleeps);
}

snooze_observer current_snooze_observer()
{
    return gSnoozeObserver.load();
}

bool snooze_sleeps()
{
    return gSnoozeSleeps.load();
}

void layer_fatal(const char* reason)
{
    // stderr is unbuffered, so the reason is out before abort, which runs no destructors.
    fprintf(stderr, "%s platform: %s\n", app_identity().name.c_str(), reason);
    abort();
}
