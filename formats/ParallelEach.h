// Work on many independent items (a theme's cursor files) shared among a few threads, since
// most of a file's time is the system's (creating, syncing and renaming it), not the program's.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/support/SupportDefs.h"

// Calls work(i, error) for every i below count, on up to eight threads; the calling thread is
// one of them. Items after a failure may still run, but the result is the failure of the lowest
// item that failed, with its error, so that a failed run reports the same as one done in order.
inline status_t parallel_each(size_t count,
                              const std::function<status_t(size_t, std::string&)>& work,
                              std::string& error)
{
    const size_t most = 8;
    size_t threads = std::thread::hardware_concurrency();
    threads = threads < 1 ? 1 : (threads > most ? most : threads);
    threads = threads > count / 16 ? count / 16 : threads;
    std::atomic<size_t> next(0);
    std::atomic<bool> failed(false);
    std::vector<status_t> results(count, B_OK);
    std::vector<std::string> errors(count);
    auto run = [&]() {
        for (;;) {
            const size_t i = next.fetch_add(1);
            if (i >= count || failed.load())
                return;
            results[i] = work(i, errors[i]);
            if (results[i] != B_OK)
                failed.store(true);
        }
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; t++) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
    for (size_t i = 0; i < count; i++) {
        if (results[i] != B_OK) {
            error = errors[i];
            return results[i];
        }
    }
    return B_OK;
}
