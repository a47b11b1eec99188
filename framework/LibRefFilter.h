// The filter of the open panel and of opened files: a list of accepted MIME types.
#pragma once

#include <mutex>

#include "foundation/LibStringList.h"
#include "platform/tracker/BRefFilter.h"

class LibRefFilter : public BRefFilter
{
public:
    LibRefFilter();
    ~LibRefFilter() override;

    // True when the type is one of the accepted ones, compared exactly; the other arguments
    // are not looked at and may be null.
    bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType) override;
    void AddType(const char* type);

private:
    // The open panel's thread and the application's both ask; the list's look-up moves its one
    // built-in cursor.
    std::mutex fLock;
    LibStringList fTypes;
};
