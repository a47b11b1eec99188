// Conversions between system error numbers and the layer's status codes.
#include "platform/support/SupportDefs.h"

#include <cstring>

// Turns errno values into status codes and status codes into short texts. A positive errno is
// stored negated, so ENOENT (2) becomes -2, which is B_ENTRY_NOT_FOUND, and status_text negates it
// again to ask strerror for the words.
status_t status_from_errno(int error)
{
    if (error <= 0)
        return B_ERROR;
    return -error;
}

const char* status_text(status_t status)
{
    switch (status) {
    case B_OK:
        return "No error";
    case B_ERROR:
        return "General error";
    case B_NO_INIT:
        return "Not initialised";
    case B_BAD_INDEX:
        return "Index out of range";
    case B_BAD_TYPE:
        return "Wrong type";
    case B_NAME_NOT_FOUND:
        return "Name not found";
    case B_MISMATCHED_VALUES:
        return "Mismatched values";
    case B_BAD_THREAD_ID:
        return "No such thread";
    case B_BAD_THREAD_STATE:
        return "Thread in the wrong state";
    case B_BAD_DATA:
        return "Damaged data";
    case B_DONT_DO_THAT:
        return "Operation not allowed here";
    case B_BAD_HANDLER:
        return "No such handler";
    case B_ALREADY_RUNNING:
        return "The application is already running";
    case B_LAUNCH_FAILED:
        return "The application could not be started";
    case B_LAUNCH_FAILED_APP_NOT_FOUND:
        return "No application answers to the signature";
    default:
        break;
    }
    // The layer's own codes start at -0x10000, below this range, so one without a case above never
    // reaches strerror. Positive values and -4096 itself also end as "Unknown error".
    if (status < 0 && status > -4096)
        return strerror(-status);
    return "Unknown error";
}
