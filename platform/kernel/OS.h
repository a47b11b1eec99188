// Threads and time of the kernel: spawn_thread and its companions, snooze and system_time.
#pragma once

#include <climits>

#include "platform/support/SupportDefs.h"

// The longest a thread's name can be, with its terminating zero.
#define B_OS_NAME_LENGTH 32

// A timeout that never runs out.
#define B_INFINITE_TIMEOUT LLONG_MAX

typedef int32 (*thread_func)(void* data);

// Priorities are accepted and recorded, but every layer thread runs in the ordinary Linux
// scheduling class: raising a thread above that would need privileges that users lack.
enum : int32
{
    B_IDLE_PRIORITY = 0,
    B_LOWEST_ACTIVE_PRIORITY = 1,
    B_LOW_PRIORITY = 5,
    B_NORMAL_PRIORITY = 10,
    B_DISPLAY_PRIORITY = 15,
    B_URGENT_DISPLAY_PRIORITY = 20,
    B_REAL_TIME_DISPLAY_PRIORITY = 100,
    B_URGENT_PRIORITY = 110,
    B_REAL_TIME_PRIORITY = 120,
};

enum thread_state
{
    B_THREAD_RUNNING = 1,
    B_THREAD_READY,
    B_THREAD_RECEIVING, // waiting at a checkpoint for a wake-up, as an idle looper does
    B_THREAD_ASLEEP,    // inside snooze
    B_THREAD_SUSPENDED,
    B_THREAD_WAITING,
};

struct thread_info
{
    thread_id thread;
    char name[B_OS_NAME_LENGTH];
    thread_state state;
    int32 priority;
};

// Threads.
//
// spawn_thread creates a thread that stays suspended until resume_thread starts it; the result is
// its id, or a negative status. Every thread of the process gets an id: those not made by
// spawn_thread (the main thread, a test's thread) receive one the first time they ask for it.
//
// Suspending and killing are cooperative. A thread stops only at a checkpoint: snooze and the
// layer's other blocking calls (an idle looper's wait for messages). Other blocking calls, such as
// BLocker::Lock, are not checkpoints.
//
// suspend_thread returns once the target is parked at a checkpoint (or was never started), so no
// application code of the target runs until resume_thread. Suspensions do not nest: one
// resume_thread lets a thread go on however often it was suspended. A snooze interrupted by a
// suspension sleeps the rest of its time after the resume. A thread that suspends itself parks at
// once, inside suspend_thread.
//
// Both wait for the target to reach a checkpoint: a target blocked elsewhere (in BLocker::Lock,
// say) stops only once it gets there, so the caller must not hold what the target waits for.
//
// kill_thread makes the target unwind from its checkpoint and returns once it has ended, so its
// destructors have run; they must not wait for anything the caller holds. A thread that kills
// itself unwinds at once. The unwinding is a private exception caught only by the thread's entry:
// application code that catches (...) must rethrow. Only threads made by spawn_thread can be
// killed or call exit_thread.
thread_id spawn_thread(thread_func entry, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t suspend_thread(thread_id thread);
status_t kill_thread(thread_id thread);
// Waits for the thread to end (starting it first if it was never resumed) and gives the value
// its entry returned, or the one passed to exit_thread, or B_INTERRUPTED when it was killed.
// The exit value can be collected once after the thread has ended.
status_t wait_for_thread(thread_id thread, status_t* exitValue);
[[noreturn]] void exit_thread(status_t exitValue);
// Fails with B_BAD_THREAD_ID for a thread that has ended.
status_t get_thread_info(thread_id thread, thread_info* info);
// The id of the live thread with that name, or of the calling thread when the name is NULL;
// B_NAME_NOT_FOUND when no live thread has the name.
thread_id find_thread(const char* name);

// Time, in microseconds.
//
// snooze is a checkpoint: a suspended or killed thread stops inside it.
status_t snooze(bigtime_t microseconds);
// Microseconds since an arbitrary start; never goes backwards.
bigtime_t system_time();
