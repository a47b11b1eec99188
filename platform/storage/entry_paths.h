// Conversions between entry references and paths.
#pragma once

#include <string>

#include "platform/storage/DirectoryRegistry.h"
#include "platform/storage/entry_ref.h"

// Makes a reference for the entry at the path. The entry itself need not exist, but its folder
// must. A relative path is taken from the current folder; "." and ".." components and trailing
// slashes are allowed. The root folder's reference is the root itself with the name ".".
status_t get_ref_for_path(const char* path, entry_ref* ref);

// The current absolute path of the referenced entry, following renames of its folder.
status_t get_path_for_ref(const entry_ref* ref, std::string* path);

// The folder descriptor (from the directory registry) that the reference's name lives in,
// or a negative status. The holder keeps the descriptor open while the caller uses it.
int get_ref_folder_descriptor(const entry_ref* ref, DirectoryRegistry::Handle* holder);

// The path made absolute against the current folder, with repeated and trailing slashes
// removed. "." and ".." are left as they are.
status_t make_absolute_path(const char* path, std::string* absolute);
