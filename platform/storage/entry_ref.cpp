// Entry references own a copy of their leaf name.
#include "platform/storage/entry_ref.h"

#include <cstdlib>
#include <cstring>

// Each reference keeps its own heap copy of the name, made with strdup and released with free, so
// one reference can be destroyed without touching another's name. The constructors and the
// assignment all copy through set_name.
entry_ref::entry_ref() : device(0), directory(0), name(nullptr) {}

entry_ref::entry_ref(dev_t device_, ino_t directory_, const char* name_)
    : device(device_), directory(directory_), name(nullptr)
{
    // set_name frees the old name, so the pointer must already be null here.
    set_name(name_);
}

entry_ref::entry_ref(const entry_ref& other)
    : device(other.device), directory(other.directory), name(nullptr)
{
    set_name(other.name);
}

entry_ref& entry_ref::operator=(const entry_ref& other)
{
    if (this != &other) {
        device = other.device;
        directory = other.directory;
        set_name(other.name);
    }
    return *this;
}

entry_ref::~entry_ref()
{
    free(name);
}

status_t entry_ref::set_name(const char* name_)
{
    char* copy = nullptr;
    if (name_ != nullptr) {
        copy = strdup(name_);
        if (copy == nullptr)
            return B_NO_MEMORY;
    }
    // Freed only after the copy succeeded: a failed allocation keeps the old name, and a caller
    // may pass this reference's own name.
    free(name);
    name = copy;
    return B_OK;
}

bool entry_ref::operator==(const entry_ref& other) const
{
    if (device != other.device || directory != other.directory)
        return false;
    // strcmp must not see a null; two null names count as equal.
    if (name == nullptr || other.name == nullptr)
        return name == other.name;
    return strcmp(name, other.name) == 0;
}
