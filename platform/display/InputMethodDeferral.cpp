// The input method opened only once a text field first needs it.
#include "platform/display/InputMethodDeferral.h"

#include <cstdlib>
#include <cstring>

#include "platform/support/AppIdentity.h"

namespace {

// No input method server is ever called this, so Xlib's XOpenIM gives up at once.
std::string no_input_method()
{
    return "@im=" + app_identity().folder + "-text-input-not-yet-needed";
}

bool gDeferred = false;
std::string gUserModifiers;

// Whether the modifiers leave the keys to Xlib's own input method.
bool names_own_input_method(const char* modifiers)
{
    if (modifiers == nullptr || *modifiers == '\0')
        return true;
    const char* at = strstr(modifiers, "@im=");
    if (at == nullptr)
        return true;
    at += 4;
    const size_t length = strcspn(at, "@");
    return (length == 4 && strncmp(at, "none", 4) == 0) ||
           (length == 5 && strncmp(at, "local", 5) == 0);
}

} // namespace

bool defer_input_method()
{
    gDeferred = false;
    const char* module = getenv("SDL_IM_MODULE");
    const char* modifiers = getenv("XMODIFIERS");
    if ((module != nullptr && *module != '\0') || !names_own_input_method(modifiers))
        return false;
    gUserModifiers = modifiers != nullptr ? modifiers : "";
    gDeferred = setenv("XMODIFIERS", no_input_method().c_str(), 1) == 0;
    return gDeferred;
}

bool input_method_deferred()
{
    return gDeferred;
}

void restore_input_method_modifiers()
{
    if (gDeferred)
        setenv("XMODIFIERS", gUserModifiers.c_str(), 1);
}
