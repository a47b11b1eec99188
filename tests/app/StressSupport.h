// Pieces of the application's stress test: documents as comparable records, and a watchdog that
// turns a hang into a failure with a picture of what every window was doing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/DocumentFile.h"
#include "document/TalsWindow.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BWindow.h"
#include "platform/kernel/OS.h"
#include "platform/testing/AppRunner.h"
#include "tests/app/AppTestSupport.h"

namespace stress_test {

// A document as its file holds it: the 99-byte records of its cursors, one after the other
// (name and planes), without the version header.
typedef std::string Records;

// The records of the window's cursors, in list order. The caller holds the window's lock, or
// knows that the window's thread waits in a question and so cannot change its list.
inline Records RecordsOf(TalsWindow* window)
{
    Records records;
    unsigned char record[CursorListItem::kRecordSize];
    for (int32 i = 0; i < window->List()->CountItems(); i++) {
        static_cast<const CursorListItem*>(window->List()->ItemAt(i))->FillRecord(record);
        records.append(reinterpret_cast<const char*>(record), sizeof(record));
    }
    return records;
}

// The records a document file holds, or nullopt when it is missing or not a whole document.
inline std::optional<Records> RecordsInFile(const std::string& path)
{
    const std::optional<std::string> bytes = app_test::ReadBytes(path);
    const size_t header = size_t(DocumentFile::kHeaderSize);
    if (!bytes || bytes->size() < header ||
        bytes->compare(0, header, reinterpret_cast<const char*>(DocumentFile::kVersionHeader),
                       header) != 0 ||
        (bytes->size() - header) % size_t(CursorListItem::kRecordSize) != 0)
        return std::nullopt;
    return bytes->substr(header);
}

// The names of the records, for messages.
inline std::string NamesOf(const Records& records)
{
    std::string names;
    for (size_t at = 0; at + CursorListItem::kRecordSize <= records.size();
         at += CursorListItem::kRecordSize) {
        const char* name = records.data() + at;
        names += (names.empty() ? "" : " ") +
                 std::string(name, strnlen(name, CursorListItem::kNameLength));
    }
    return "[" + names + "]";
}

inline const char* StateName(thread_state state)
{
    switch (state) {
    case B_THREAD_RUNNING:
        return "running";
    case B_THREAD_READY:
        return "ready";
    case B_THREAD_RECEIVING:
        return "parked (an empty queue, an alert's answer)";
    case B_THREAD_ASLEEP:
        return "asleep";
    case B_THREAD_SUSPENDED:
        return "suspended";
    case B_THREAD_WAITING:
        return "waiting";
    default:
        return "?";
    }
}

inline std::string ThreadText(thread_id thread)
{
    thread_info info;
    if (thread < 0 || get_thread_info(thread, &info) != B_OK)
        return std::to_string(thread);
    return std::to_string(thread) + " '" + info.name + "' " + StateName(info.state);
}

// Fails the process when the test has not finished within the whole deadline, or has made no
// progress (Progress) for the quiet deadline: it prints every window's state (title, whether
// it is shown, its thread and which thread holds its lock) and the shown alerts, then aborts,
// so that a deadlock fails at once rather than holding CI until its own timeout.
class Watchdog
{
public:
    Watchdog(const AppRunner& runner, std::chrono::seconds whole, std::chrono::seconds quiet)
        : fRunner(runner), fWhole(whole), fQuiet(quiet), fProgress(0), fPhase("start"),
          fStop(false), fThread([this] { Watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> guard(fLock);
            fStop = true;
        }
        fWake.notify_all();
        fThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Progress() { fProgress.fetch_add(1, std::memory_order_relaxed); }
    void Phase(const char* phase)
    {
        fPhase.store(phase);
        Progress();
    }

private:
    void Watch()
    {
        typedef std::chrono::steady_clock Clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point moved = start;
        long long seen = fProgress.load();
        std::unique_lock<std::mutex> guard(fLock);
        while (!fWake.wait_for(guard, std::chrono::milliseconds(200), [this] { return fStop; })) {
            const Clock::time_point now = Clock::now();
            const long long progress = fProgress.load();
            if (progress != seen) {
                seen = progress;
                moved = now;
            }
            const char* why = nullptr;
            if (now - start > fWhole)
                why = "the test did not finish within its deadline";
            else if (now - moved > fQuiet)
                why = "the test made no progress";
            if (why != nullptr)
                Fail(why);
        }
    }

    [[noreturn]] void Fail(const char* why)
    {
        fprintf(stderr, "\nStressTest watchdog: %s (phase '%s', %lld steps); a hang.\n", why,
                fPhase.load(), fProgress.load());
        // The picture is taken in a thread of its own, since what hangs may hold the locks it
        // needs; the process ends a few seconds later in any case.
        std::atomic<bool> printed(false);
        std::thread([&] {
            Dump();
            printed = true;
        }).detach();
        AppRunner::WaitFor([&] { return printed.load(); }, 5000000);
        fprintf(stderr, "StressTest watchdog: aborting.\n");
        fflush(stderr);
        std::abort();
    }

    static std::string LockHolder(const BLooper* looper)
    {
        const thread_id holder = looper->LockingThread();
        return holder >= 0 ? ThreadText(holder) : "nobody";
    }

    void Dump() const
    {
        BApplication* app = fRunner.App();
        if (app != nullptr)
            fprintf(stderr, "  application: loop thread %s, lock held by %s\n",
                    ThreadText(app->Thread()).c_str(), LockHolder(app).c_str());
        AppRunner::VisitWindows([&](BWindow* window) {
            const HeadlessBackend::WindowState state = fRunner.NativeState(window);
            const BAlert* alert = state.shown ? dynamic_cast<BAlert*>(window) : nullptr;
            fprintf(stderr, "  window '%s'%s: thread %s, lock held by %s%s%s\n",
                    state.setup.title.c_str(), state.shown ? " (shown)" : "",
                    ThreadText(window->Thread()).c_str(), LockHolder(window).c_str(),
                    alert != nullptr ? ", alert: " : "", alert != nullptr ? alert->Text() : "");
            return true;
        });
        fflush(stderr);
    }

    const AppRunner& fRunner;
    const std::chrono::seconds fWhole;
    const std::chrono::seconds fQuiet;
    std::atomic<long long> fProgress;
    std::atomic<const char*> fPhase;
    std::mutex fLock;
    std::condition_variable fWake;
    bool fStop;
    std::thread fThread;
};

} // namespace stress_test
