// An entry that shows a number through a printf format for one double.
#pragma once

#include "foundation/LibString.h"
#include "kit/LibEditEntry.h"

class LibEditFormattedEntry : public LibEditEntry
{
public:
    LibEditFormattedEntry(const BPoint& where, const float& width, const char* name,
                          unsigned long mode);
    ~LibEditFormattedEntry() override;

    bool CheckChar(char& character) override;

    // The format starts empty.
    void SetFormat(const char* format);
    const char* Format() const { return fFormat.String(); }

private:
    LibString fFormat;
};
