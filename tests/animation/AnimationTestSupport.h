// Shared pieces of the animation tests: cursor blocks as values, and watching the sleeps of one
// named thread (what each snooze asked for and, with the gate closed, holding the thread before
// each snooze until the test lets it go one frame further).
#pragma once

#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/LayerThread.h"
#include "platform/kernel/OS.h"
#include "tests/platform/kernel/WaitFor.h"

namespace animation_test {

typedef std::array<uint8, 68> Block;

inline Block BlockOf(const unsigned char* data)
{
    Block block;
    memcpy(block.data(), data, block.size());
    return block;
}

// What the snoozes of the thread with the watched name asked for. With the gate closed, that
// thread waits in the observer, before the snooze's checkpoint, until the test lets it go one
// frame further: the test then knows exactly how many frames were set. A gated thread is not at
// a checkpoint, so it must be let go before it is suspended or killed.
struct Watch
{
    std::mutex lock;
    std::condition_variable changed;
    std::string name;
    std::vector<std::pair<thread_id, bigtime_t>> snoozes;
    bool gated = false;
    int32 permits = 0;
};

inline Watch gWatch;

inline void Observe(thread_id thread, bigtime_t microseconds)
{
    thread_info info;
    if (get_thread_info(thread, &info) != B_OK)
        return;
    std::unique_lock<std::mutex> guard(gWatch.lock);
    if (gWatch.name != info.name)
        return;
    gWatch.snoozes.emplace_back(thread, microseconds);
    gWatch.changed.notify_all();
    gWatch.changed.wait(guard, [] { return !gWatch.gated || gWatch.permits > 0; });
    if (gWatch.gated)
        gWatch.permits--;
}

// Declared after the animator it watches, so that it opens the gate before the animator is
// destroyed, also when an assertion ends the test early.
class Watcher
{
public:
    Watcher(const char* name, bool gated)
    {
        {
            std::lock_guard<std::mutex> guard(gWatch.lock);
            gWatch.name = name;
            gWatch.snoozes.clear();
            gWatch.gated = gated;
            gWatch.permits = 0;
        }
        set_snooze_observer(Observe);
    }
    ~Watcher() { Open(); }

    void Allow(int32 frames)
    {
        std::lock_guard<std::mutex> guard(gWatch.lock);
        gWatch.permits += frames;
        gWatch.changed.notify_all();
    }
    void Open()
    {
        std::lock_guard<std::mutex> guard(gWatch.lock);
        gWatch.gated = false;
        gWatch.changed.notify_all();
    }
    std::vector<std::pair<thread_id, bigtime_t>> Snoozes()
    {
        std::lock_guard<std::mutex> guard(gWatch.lock);
        return gWatch.snoozes;
    }
    bool WaitForSnoozes(size_t count)
    {
        return WaitFor([&] { return Snoozes().size() >= count; });
    }
    std::vector<bigtime_t> Durations()
    {
        std::vector<bigtime_t> durations;
        for (const auto& snooze : Snoozes())
            durations.push_back(snooze.second);
        return durations;
    }
};

} // namespace animation_test
