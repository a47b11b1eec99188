// The MIME-type filter of the open panel.
#include "app/LibRefFilter.h"

// Filter accepts only types that AddType has put in the list, so a new filter refuses everything.
LibRefFilter::LibRefFilter() {}

LibRefFilter::~LibRefFilter() {}

bool LibRefFilter::Filter(const entry_ref*, BNode*, struct stat*, const char* mimeType)
{
    return mimeType != nullptr && fTypes.InList(mimeType);
}

void LibRefFilter::AddType(const char* type)
{
    fTypes.Add(type);
}
