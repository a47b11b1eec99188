// Paths of open descriptors and of the running executable, read through /proc/self.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

// "/proc/self/fd/N": a path that names the descriptor's node for calls that take a path,
// which works for O_PATH descriptors too.
std::string fd_proc_path(int fd);

// The path the descriptor's node has now, following renames of it and of its folders.
status_t read_fd_path(int fd, std::string* path);

// The running executable's absolute path; empty when it cannot be read.
std::string executable_path();
