// The process-wide table of live loopers, through which messengers reach a looper only while it
// exists.
#pragma once

#include "platform/support/SupportDefs.h"

class BLooper;
class BMessage;

class LooperRegistry
{
public:
    static void Add(BLooper* looper);
    // Once removed, a looper is out of reach of every messenger; removing twice is harmless.
    static void Remove(BLooper* looper);
    static bool IsLive(int32 looperToken);
    // Queues the message (taking ownership) for the handler of the looper; B_BAD_HANDLER when
    // the looper has gone or is quitting.
    static status_t Post(int32 looperToken, BMessage* message, int32 handlerToken);
    // Whether every live looper whose loop runs has an empty queue and is not dispatching; the
    // test harness waits for this. A looper that was never run (a window never shown) keeps its
    // messages for later and counts as idle.
    static bool AllIdle();
    // Whether the looper has an empty queue and is not dispatching (true once it has gone).
    static bool IsIdle(const BLooper* looper);
};
