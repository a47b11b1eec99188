// What a file panel and its window share, so the panel knows when the window has gone.
#pragma once

#include <mutex>

class FilePanelWindow;

// The window clears its pointer as it is destroyed, under the mutex; the panel reads it under
// the same mutex and never waits for the window's lock while holding it.
struct FilePanelLink
{
    std::mutex lock;
    FilePanelWindow* window = nullptr;
};
