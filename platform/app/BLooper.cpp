// The message loop, its lock and the ways a looper quits.
#include "platform/app/BLooper.h"

#include <algorithm>
#include <memory>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/app/LooperRegistry.h"
#include "platform/kernel/LayerThread.h"

BLooper::BLooper(const char* name, int32 priority)
    : BHandler(name), fLocker(name), fPriority(priority), fBusy(false), fThread(-1),
      fQuitting(false), fLoopRunning(false), fOwnsThread(false), fDeleteFromLoop(false),
      fCurrentMessage(nullptr)
{
    fLocker.Lock();
    fHandlers.push_back(this);
    fLooper = this;
    LooperRegistry::Add(this);
}

BLooper::~BLooper()
{
    if (fLoopRunning)
        layer_fatal("a looper was deleted while its loop runs; quit it with Quit()");
    LooperRegistry::Remove(this);
    for (const Entry& entry : fQueue)
        delete entry.message;
    for (BHandler* handler : fHandlers) {
        handler->fLooper = nullptr;
        if (handler->fNextHandler == this)
            handler->fNextHandler = nullptr;
    }
}

thread_id BLooper::Run()
{
    if (fThread.load() >= 0)
        layer_fatal("Run() was called on a looper that already runs");
    thread_id thread = spawn_thread(LoopEntry, Name(), fPriority, this);
    if (thread < 0)
        return thread;
    fOwnsThread = true;
    fThread = thread;
    // The lock taken at construction is handed back, so the loop can dispatch.
    if (fLocker.IsLocked())
        fLocker.Unlock();
    resume_thread(thread);
    return thread;
}

int32 BLooper::LoopEntry(void* data)
{
    BLooper* looper = static_cast<BLooper*>(data);
    looper->task_looper();
    if (looper->fDeleteFromLoop)
        delete looper;
    return B_OK;
}

void BLooper::task_looper()
{
    if (!fOwnsThread)
        fThread = find_thread(nullptr);
    fLoopRunning = true;
    // Also when a killed thread unwinds through the loop.
    struct Running
    {
        BLooper* looper;
        ~Running() { looper->fLoopRunning = false; }
    } running{this};

    Entry entry;
    while (!fQuitting) {
        if (!NextEntry(&entry)) {
            wait_for_wake(B_INFINITE_TIMEOUT);
            continue;
        }
        DispatchEntry(entry);
    }
    // A Quit from another thread may still be inside the lock's mutex.
    fLocker.Synchronize();
}

bool BLooper::NextEntry(Entry* entry)
{
    std::lock_guard<std::mutex> guard(fQueueLock);
    if (fQueue.empty())
        return false;
    *entry = fQueue.front();
    fQueue.pop_front();
    fBusy = true;
    return true;
}

void BLooper::DispatchEntry(const Entry& entry)
{
    std::unique_ptr<BMessage> message(entry.message);
    struct Done
    {
        BLooper* looper;
        ~Done()
        {
            std::lock_guard<std::mutex> guard(looper->fQueueLock);
            looper->fBusy = false;
        }
    } done{this};

    // A Quit from the thread that holds the lock makes this wait give up.
    if (!fLocker.LockUnless(fQuitting))
        return;
    struct Locked
    {
        BLooper* looper;
        ~Locked()
        {
            delete looper->fCurrentMessage;
            looper->fCurrentMessage = nullptr;
            looper->fLocker.Unlock();
        }
    } locked{this};

    fCurrentMessage = message.release();
    // A handler removed (or deleted) since the message was posted does not get it.
    if (BHandler* handler = HandlerFor(entry.handlerToken))
        DispatchMessage(fCurrentMessage, handler);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        if (QuitRequested())
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

bool BLooper::QuitRequested()
{
    return true;
}

void BLooper::Quit()
{
    thread_id loop = fThread.load();
    if (loop < 0) {
        delete this;
        return;
    }
    if (loop == find_thread(nullptr)) {
        fDeleteFromLoop = fOwnsThread;
        fQuitting = true;
        LooperRegistry::Remove(this);
        return;
    }

    if (!fLocker.IsLocked())
        fLocker.Lock();
    const bool ownsThread = fOwnsThread;
    LooperRegistry::Remove(this);
    // A loop that runs in a thread of its caller's may end, and its looper be deleted by that
    // caller, as soon as it sees the flag: nothing of the looper is touched after raising it.
    fLocker.RaiseAndWake(fQuitting);
    wake_thread(loop);
    if (!ownsThread)
        return;
    wait_for_thread(loop, nullptr);
    delete this;
}

status_t BLooper::PostMessage(uint32 what)
{
    BMessage message(what);
    return PostMessage(&message, this);
}

status_t BLooper::PostMessage(uint32 what, BHandler* handler, BHandler* replyTo)
{
    BMessage message(what);
    return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message)
{
    return PostMessage(message, this);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    if (handler == nullptr)
        handler = this;
    if (handler->Looper() != this)
        return B_MISMATCHED_VALUES;
    return Enqueue(new BMessage(*message), handler->fToken);
}

status_t BLooper::Enqueue(BMessage* message, int32 handlerToken)
{
    thread_id thread;
    {
        std::lock_guard<std::mutex> guard(fQueueLock);
        if (fQuitting) {
            delete message;
            return B_BAD_HANDLER;
        }
        fQueue.push_back(Entry{message, handlerToken});
        // Once the queue is let go, the loop may take the message, quit on it and delete the
        // looper: nothing of it is read after that.
        thread = fThread.load();
    }
    // Before Run there is no thread yet; the loop empties the queue when it starts.
    if (thread >= 0)
        wake_thread(thread);
    return B_OK;
}

bool BLooper::IsIdle()
{
    if (fThread.load() < 0)
        return true;
    std::lock_guard<std::mutex> guard(fQueueLock);
    return fQueue.empty() && !fBusy;
}

bool BLooper::Lock()
{
    return fLocker.Lock();
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
    return fLocker.LockWithTimeout(timeout);
}

void BLooper::Unlock()
{
    fLocker.Unlock();
}

bool BLooper::IsLocked() const
{
    return fLocker.IsLocked();
}

thread_id BLooper::LockingThread() const
{
    return fLocker.LockingThread();
}

int32 BLooper::CountLocks() const
{
    return fLocker.CountLocks();
}

BMessage* BLooper::DetachCurrentMessage()
{
    BMessage* message = fCurrentMessage;
    fCurrentMessage = nullptr;
    return message;
}

void BLooper::AddHandler(BHandler* handler)
{
    if (!IsLocked())
        layer_fatal("a handler was added to a looper that the caller has not locked");
    if (handler == nullptr || handler->Looper() != nullptr)
        return;
    fHandlers.push_back(handler);
    handler->fLooper = this;
    if (handler->fNextHandler == nullptr)
        handler->fNextHandler = this;
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    if (handler == nullptr || handler == this || handler->Looper() != this)
        return false;
    fHandlers.erase(std::remove(fHandlers.begin(), fHandlers.end(), handler), fHandlers.end());
    handler->fLooper = nullptr;
    if (handler->fNextHandler == this)
        handler->fNextHandler = nullptr;
    return true;
}

BHandler* BLooper::HandlerAt(int32 index) const
{
    if (index < 0 || index >= CountHandlers())
        return nullptr;
    return fHandlers[index];
}

BHandler* BLooper::HandlerFor(int32 token) const
{
    for (BHandler* handler : fHandlers) {
        if (handler->fToken == token)
            return handler;
    }
    return nullptr;
}
