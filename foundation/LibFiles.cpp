// File utilities of the in-house kit.
#include "foundation/LibFiles.h"

#include "TallisConfig.h"
#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"

void LibSetFileType(const char* path, const char* mimeType, const char* preferredApp)
{
    BNode node(path);
    BNodeInfo info(&node);
    info.SetType(mimeType);
    info.SetPreferredApp(preferredApp != nullptr ? preferredApp : TALLIS_APP_SIGNATURE, B_OPEN);
}
