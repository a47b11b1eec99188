// An object that receives messages in the thread of the looper it belongs to.
#pragma once

#include <atomic>
#include <string>

#include "platform/support/SupportDefs.h"

class BLooper;
class BMessage;

class BHandler
{
public:
    explicit BHandler(const char* name = nullptr);
    // A handler that is still in a looper leaves it; the looper must be locked.
    virtual ~BHandler();

    // The default passes the message on to the next handler, or drops it when there is none.
    virtual void MessageReceived(BMessage* message);

    BLooper* Looper() const { return fLooper.load(); }
    const char* Name() const { return fName.c_str(); }
    void SetName(const char* name);

    // A handler added to a looper passes what it does not handle to the looper unless another
    // next handler is set.
    BHandler* NextHandler() const { return fNextHandler; }
    void SetNextHandler(BHandler* handler) { fNextHandler = handler; }

    bool LockLooper();
    void UnlockLooper();

private:
    friend class BLooper;
    friend class BMessenger;
    friend class LooperRegistry;

    std::string fName;
    std::atomic<BLooper*> fLooper;
    BHandler* fNextHandler;
    // Unique for the life of the process, so that a message or messenger aimed at a handler that
    // has gone never reaches another one that took its address.
    const int32 fToken;
};
