// The MIME-type filter of the open panel.
#include "framework/LibRefFilter.h"

// Keeps the accepted MIME types behind one lock that both adding and looking up take, so AddType
// may run while a panel is filtering.
LibRefFilter::LibRefFilter() {}

LibRefFilter::~LibRefFilter() {}

bool LibRefFilter::Filter(const entry_ref*, BNode*, struct stat*, const char* mimeType)
{
    if (mimeType == nullptr)
        return false;
    std::lock_guard<std::mutex> guard(fLock);
    return fTypes.InList(mimeType);
}

void LibRefFilter::AddType(const char* type)
{
    std::lock_guard<std::mutex> guard(fLock);
    fTypes.Add(type);
}
