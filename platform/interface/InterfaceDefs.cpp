// The interface kit's free functions: the modifier keys, the focus colour and the menu settings.
#include "platform/interface/InterfaceDefs.h"

#include <cstdio>
#include <mutex>

#include "platform/display/DisplayServer.h"
#include "platform/interface/ModifierState.h"

namespace {

// Keeps two kinds of state: modifier keys per thread, and menu settings shared by all threads
// under a lock. While a DispatchModifiers object lives on a thread, modifiers() returns the keys
// it was given there; otherwise it asks the running display server. The menu settings are built-in
// defaults until set_menu_info first stores others.
std::mutex gMenuInfoLock;
bool gMenuInfoSet = false;
menu_info gMenuInfo;

thread_local bool tDispatching = false;
thread_local uint32 tModifiers = 0;

} // namespace

// Saves what was in force so that objects can nest; they must end in reverse order, on the thread
// that made them.
DispatchModifiers::DispatchModifiers(uint32 held) : fHadOuter(tDispatching), fOuter(tModifiers)
{
    tDispatching = true;
    tModifiers = held;
}

DispatchModifiers::~DispatchModifiers()
{
    tDispatching = fHadOuter;
    tModifiers = fOuter;
}

// Leaves *held untouched when it returns false.
bool DispatchModifiers::Current(uint32* held)
{
    if (tDispatching && held != nullptr)
        *held = tModifiers;
    return tDispatching;
}

uint32 modifiers()
{
    uint32 held;
    if (DispatchModifiers::Current(&held))
        return held;
    // With no server running, no keys count as held.
    DisplayServer* server = DisplayServer::Running();
    return server != nullptr ? server->Modifiers() : 0;
}

rgb_color keyboard_navigation_color()
{
    return make_color(0, 96, 200);
}

status_t get_menu_info(menu_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    {
        std::lock_guard<std::mutex> guard(gMenuInfoLock);
        if (gMenuInfoSet) {
            *info = gMenuInfo;
            return B_OK;
        }
    }
    info->font_size = 12;
    snprintf(info->f_family, sizeof(info->f_family), "%s", "DejaVu Sans");
    snprintf(info->f_style, sizeof(info->f_style), "%s", "Book");
    info->background_color = make_color(216, 216, 216);
    info->separator = 0;
    info->click_to_open = true;
    info->triggers_always_shown = false;
    return B_OK;
}

status_t set_menu_info(const menu_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(gMenuInfoLock);
    gMenuInfo = *info;
    gMenuInfoSet = true;
    return B_OK;
}
