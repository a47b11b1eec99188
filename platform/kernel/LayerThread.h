// The layer's private side of its threads: layer-lock bookkeeping, the wake-up checkpoint that
// loopers wait at, and the hooks through which tests watch snooze.
#pragma once

#include "platform/support/SupportDefs.h"

// Layer locks are the layer's own short mutexes (the display queue, a framebuffer). A thread
// must never reach a checkpoint while it holds one, or a suspended or killed thread would leave
// it held: every checkpoint asserts that the count is zero. Call acquired after taking such a
// mutex and released before letting it go. BLocker and looper locks are not layer locks.
void layer_lock_acquired();
void layer_lock_released();
int32 layer_locks_held();

// Waits at a checkpoint until wake_thread is called for the calling thread, or the timeout
// (microseconds, B_INFINITE_TIMEOUT for none) runs out; B_OK or B_TIMED_OUT. A wake that comes
// while the thread is not waiting is kept for its next wait, so "check my condition, then wait"
// loses nothing; a wait may also return without the caller's condition having changed, so
// callers check their condition in a loop. While it waits the thread shows as
// B_THREAD_RECEIVING and can be suspended and killed.
status_t wait_for_wake(bigtime_t timeout);
// Wakes the thread from wait_for_wake, now or at its next wait. An unknown id is ignored.
void wake_thread(thread_id thread);

// Test hooks. The observer, when set, is called by every snooze with the calling thread's id and
// the duration asked for, before it sleeps; NULL removes it. With sleeping turned off, snooze
// still calls the observer and acts as a checkpoint but returns without waiting.
typedef void (*snooze_observer)(thread_id thread, bigtime_t microseconds);
void set_snooze_observer(snooze_observer observer);
void set_snooze_sleeps(bool sleeps);
snooze_observer current_snooze_observer();
bool snooze_sleeps();

// Stops the program with the reason when a rule of the layer is broken.
[[noreturn]] void layer_fatal(const char* reason);
