// Waiting for a condition in tests that involve threads: poll it every millisecond, up to a
// deadline generous enough for a loaded machine.
#pragma once

#include <chrono>
#include <thread>

#include "platform/kernel/OS.h"

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The state a thread reports, or 0 once it has ended.
inline thread_state StateOf(thread_id thread)
{
    thread_info info;
    if (get_thread_info(thread, &info) != B_OK)
        return thread_state(0);
    return info.state;
}
