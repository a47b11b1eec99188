// Limits, open modes and small records shared by the storage classes.
#pragma once

#include <sys/types.h>

#include "platform/support/SupportDefs.h"

// How BFile opens a file. One access mode, combined with any of the flags below it.
enum : uint32
{
    B_READ_ONLY = 0x0000,
    B_WRITE_ONLY = 0x0001,
    B_READ_WRITE = 0x0002,
    B_ACCESS_MODE_MASK = 0x0003,

    B_CREATE_FILE = 0x0100,
    B_ERASE_FILE = 0x0200,
    B_FAIL_IF_EXISTS = 0x0400,
    B_OPEN_AT_END = 0x0800,
};

enum
{
    B_FILE_NAME_LENGTH = 256,
    B_PATH_NAME_LENGTH = 4096,
    B_ATTR_NAME_LENGTH = 256,
    B_MIME_TYPE_LENGTH = 256,
};

// What a preferred application is asked to do with a file.
enum app_verb
{
    B_OPEN = 0,
};

// The type and size of one extended attribute of a node.
struct attr_info
{
    uint32 type;
    off_t size;
};
