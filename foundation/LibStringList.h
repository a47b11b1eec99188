// A list of owned strings, such as the MIME types a file filter accepts.
#pragma once

#include "foundation/LibString.h"
#include "foundation/LinkList.h"

class LibStringList : public LinkList<LibString>
{
public:
    LibStringList() = default;
    ~LibStringList() override;

    // Appends a copy of the text. False when the copy or its node cannot be allocated.
    bool Add(const char* text);

    using LinkList<LibString>::InList;
    // Whether some string equals the text exactly (case-sensitive); the cursor rests on it.
    bool InList(const char* text);
};
