// The layer's own access to messages: marking a message as the result of a drop.
#pragma once

#include "platform/app/BMessage.h"

class MessagePrivate
{
public:
    // The display server marks the message of a drop with where it landed (screen
    // coordinates) and where the pointer held the dragged item (relative to the item).
    static void SetDropped(BMessage* message, BPoint where, BPoint offset);
    static void ClearDropped(BMessage* message);
};
