// Extended attributes of open descriptors, as raw bytes under their full Linux names.
#pragma once

#include <string>
#include <vector>

#include "platform/support/SupportDefs.h"

// Every call goes through /proc/self/fd/N, so O_PATH descriptors (which the fxattr calls refuse)
// work as well as open files. Names are full names such as "user.mime_type".

// The whole value of the attribute.
status_t xattr_read(int fd, const char* name, std::string* value);
status_t xattr_write(int fd, const char* name, const void* buffer, size_t length);
status_t xattr_remove(int fd, const char* name);
status_t xattr_list(int fd, std::vector<std::string>* names);

// Copies every attribute of one node to another, as far as the file systems and the caller's
// rights allow; an attribute that cannot be copied is skipped.
void xattr_copy_all(int fromFd, int toFd);
