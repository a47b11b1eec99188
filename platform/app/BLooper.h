// A handler with a thread and a message queue of its own: the thread takes the messages one by
// one and hands each to its handler with the looper locked.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/app/BHandler.h"
#include "platform/kernel/OS.h"
#include "platform/support/BLocker.h"

class BMessage;

// Locking: a looper is created locked by the thread that constructs it, so that it can be set up
// (handlers, views) before its thread exists; Run() releases that lock. From then on code outside
// the looper's thread takes Lock() before it touches the looper and Unlock() after. The looper's
// thread holds the lock while it dispatches each message.
//
// Quitting: Quit() in the looper's own thread (typically from a dispatch) ends the loop once the
// current dispatch returns, and the thread then deletes the looper. Quit() from another thread
// takes the lock if the caller does not hold it yet, makes the looper's thread leave its loop
// (the thread needs no lock for that, so a caller that holds the lock cannot deadlock it), waits
// until the thread has ended, then deletes the looper and returns. Quit() on a looper that was
// never run just deletes it. A looper whose loop runs in a thread of the caller's (task_looper,
// as the application object runs) is never deleted by Quit(): its loop ends and task_looper
// returns. Messages still queued are deleted unread. Delete a running looper only through Quit().
class BLooper : public BHandler
{
public:
    explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY);
    virtual ~BLooper();

    // Starts the looper's thread (named after the looper) and returns its id.
    virtual thread_id Run();
    virtual void Quit();
    // Asked by the default handling of B_QUIT_REQUESTED; true lets the looper quit.
    virtual bool QuitRequested();
    // The default handles B_QUIT_REQUESTED aimed at the looper itself and passes every other
    // message to the handler's MessageReceived.
    virtual void DispatchMessage(BMessage* message, BHandler* handler);

    // Queues a copy of the message (the caller keeps its own) and returns at once, without
    // waiting for the looper's lock. Without a handler the looper itself is the target; a
    // handler of another looper is refused (B_MISMATCHED_VALUES), and so is every message once
    // the looper is quitting (B_BAD_HANDLER). The reply handler is accepted for the platform's
    // form and not used: nothing here replies.
    status_t PostMessage(uint32 what);
    status_t PostMessage(uint32 what, BHandler* handler, BHandler* replyTo = nullptr);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

    bool Lock();
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;

    // The thread that runs the loop, or a negative value before Run.
    thread_id Thread() const { return fThread.load(); }
    // The message being dispatched, in the looper's thread; it is deleted after the dispatch
    // unless DetachCurrentMessage took it (then the caller owns it).
    BMessage* CurrentMessage() const { return fCurrentMessage; }
    BMessage* DetachCurrentMessage();

    // Handlers are added and removed with the looper locked.
    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const { return int32(fHandlers.size()); }
    BHandler* HandlerAt(int32 index) const;

protected:
    // Runs the message loop in the calling thread until the looper quits. Run() calls it in the
    // looper's own thread; the application object calls it in the thread that runs it.
    void task_looper();

private:
    friend class LooperRegistry;

    struct Entry
    {
        BMessage* message;
        int32 handlerToken;
    };

    static int32 LoopEntry(void* looper);
    // Takes ownership of the message.
    status_t Enqueue(BMessage* message, int32 handlerToken);
    bool NextEntry(Entry* entry);
    void DispatchEntry(const Entry& entry);
    BHandler* HandlerFor(int32 token) const;
    bool IsIdle();

    BLocker fLocker;
    const int32 fPriority;

    // Guards fQueue and fBusy only; never held while waiting or dispatching.
    std::mutex fQueueLock;
    std::deque<Entry> fQueue;
    // True from taking a message off the queue until its dispatch is done.
    bool fBusy;

    std::atomic<thread_id> fThread;
    std::atomic<bool> fQuitting;
    std::atomic<bool> fLoopRunning;
    // Whether the looper's thread was made by Run (it then belongs to the looper).
    bool fOwnsThread;
    // Set when the loop's own thread quit the looper: the thread deletes it after the loop.
    bool fDeleteFromLoop;

    BMessage* fCurrentMessage;
    std::vector<BHandler*> fHandlers;
};
