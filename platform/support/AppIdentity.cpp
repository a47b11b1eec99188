// The program's identity, kept for the platform.
#include "platform/support/AppIdentity.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

AppIdentity executable_identity()
{
    AppIdentity identity;
    identity.name = program_invocation_short_name;
    identity.folder = identity.name;
    for (char c : identity.name)
        identity.environmentPrefix += isalnum(static_cast<unsigned char>(c))
                                          ? char(toupper(static_cast<unsigned char>(c)))
                                          : '_';
    identity.resourceSection = identity.name + "_resources";
    return identity;
}

// Made on first use, so that a program may give its identity from a static initialiser.
AppIdentity& kept_identity()
{
    static AppIdentity identity = executable_identity();
    return identity;
}

} // namespace

void set_app_identity(const AppIdentity& identity)
{
    kept_identity() = identity;
}

const AppIdentity& app_identity()
{
    return kept_identity();
}

const char* app_setting(const char* setting)
{
    return getenv((app_identity().environmentPrefix + "_" + setting).c_str());
}
