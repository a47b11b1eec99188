// The program's identity as the platform knows it: its folders, settings, resources and
// document type. The program, its probes and its tests give it before anything else starts.
#pragma once

#include <string>

#include "TallisConfig.h"
#include "platform/support/AppIdentity.h"

inline AppIdentity tallis_identity()
{
    AppIdentity identity;
    identity.name = TALLIS_APP_NAME;
    identity.folder = "tallis";
    identity.environmentPrefix = "TALLIS";
    identity.resourceSection = "tallis_resources";
    identity.buildTree = TALLIS_BUILD_FOLDER;
    // A document starts with its version header, "1.0.0" and its terminating NUL.
    identity.documents.push_back({TALLIS_DOC_MIME_TYPE, "*.tals", std::string("1.0.0\0", 6)});
    return identity;
}
