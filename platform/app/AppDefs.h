// The message codes that the platform itself sends to loopers and that loopers understand.
#pragma once

#include "platform/support/SupportDefs.h"

enum : uint32
{
    // Asks a looper to quit: it calls QuitRequested() and quits when that answers true.
    B_QUIT_REQUESTED = '_QRQ',
    B_READY_TO_RUN = '_RTR',
    B_ARGV_RECEIVED = '_ARG',
    B_REFS_RECEIVED = '_RRC',
    B_ABOUT_REQUESTED = '_ABR',
    // The running single-launch application was launched again with no documents and no
    // arguments (the user started it once more): it may show itself.
    B_SILENT_RELAUNCH = 'AREL',
    B_CANCEL = '_CNC',
    // A save panel's default reply: "directory" (entry_ref) and "name" (string).
    B_SAVE_REQUESTED = '_SVR',

    B_MOUSE_DOWN = '_MDN',
    B_MOUSE_UP = '_MUP',
    B_MOUSE_MOVED = '_MMV',
    // The wheel turned: float "be:wheel_delta_y" (positive: towards the user, so the content
    // moves up) and "be:wheel_delta_x", "when"; sent to the window under the pointer.
    B_MOUSE_WHEEL_CHANGED = '_MWC',
    B_KEY_DOWN = '_KYD',
    B_KEY_UP = '_KYU',
    B_WINDOW_ACTIVATED = '_ACT',
    B_WINDOW_MOVED = '_WMV',
    B_WINDOW_RESIZED = '_WRS',
    B_SCREEN_CHANGED = '_SCH',

    B_NODE_MONITOR = 'NDMN',
    // A plain drag-and-drop of data, files among them ("refs").
    B_SIMPLE_DATA = 'DATA',
};

// The default pointer and the pointer over text, as 68-byte cursor blocks for
// BApplication::SetCursor.
extern const unsigned char B_HAND_CURSOR[68];
extern const unsigned char B_I_BEAM_CURSOR[68];
