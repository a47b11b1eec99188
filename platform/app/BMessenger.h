// A safe address of a handler in its looper: messages sent through it reach the target while it
// exists and fail cleanly once it has gone.
#pragma once

#include "platform/app/Roster.h"
#include "platform/kernel/OS.h"
#include "platform/support/SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

class BMessenger
{
public:
    // A messenger to nothing; it is not valid.
    BMessenger();
    // Aims at the handler in its looper, or at the looper itself when the handler is NULL.
    // The result is B_BAD_HANDLER for a handler that belongs to no looper (or neither
    // given) and B_MISMATCHED_VALUES for a handler that is not in the given looper.
    BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
               status_t* result = nullptr);
    // Aims at the running application with that signature, in the team given (any with -1).
    // Only this process's own application can be reached: for any other signature (a browser,
    // say) the messenger is not valid and the result is B_BAD_VALUE, so the caller launches it
    // through be_roster instead.
    explicit BMessenger(const char* signature, team_id team = -1, status_t* result = nullptr);
    BMessenger(const BMessenger& other) = default;
    BMessenger& operator=(const BMessenger& other) = default;

    // Whether the target's looper still exists and has not begun to quit.
    bool IsValid() const;
    // Posts a copy of the message to the target; B_BAD_HANDLER when the target's looper has gone
    // or is quitting. As with PostMessage, the reply handler and timeout are accepted for the
    // platform's form: posting never waits and nothing replies.
    status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
                         bigtime_t timeout = B_INFINITE_TIMEOUT) const;
    status_t SendMessage(uint32 what, BHandler* replyTo = nullptr) const;

    bool operator==(const BMessenger& other) const;
    bool operator!=(const BMessenger& other) const { return !(*this == other); }

private:
    int32 fLooperToken;
    int32 fHandlerToken;
};
