// What the platform knows of a running application.
#pragma once

#include "platform/kernel/OS.h"
#include "platform/storage/StorageDefs.h"
#include "platform/storage/entry_ref.h"

typedef int32 team_id;
typedef int32 port_id;

// Application flags, as the application's resources declare them. A single-launch or
// exclusive-launch application runs once per user: a second launch hands its documents to the
// running instance and ends.
enum : uint32
{
    B_SINGLE_LAUNCH = 0x0,
    B_MULTIPLE_LAUNCH = 0x1,
    B_EXCLUSIVE_LAUNCH = 0x2,
    B_LAUNCH_MASK = 0x3,
    B_BACKGROUND_APP = 0x4,
    B_ARGV_ONLY = 0x8,
};

struct app_info
{
    thread_id thread;
    team_id team;
    port_id port;
    uint32 flags;
    // The executable.
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH];
};
