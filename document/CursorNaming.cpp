// Names for cursors that join a document.
#include "document/CursorNaming.h"

// Names are cut at whole characters, and Unique tries the cut name bare before numbering it from 1
// upwards.
std::string CursorNaming::Cut(const std::string& name, size_t length)
{
    if (name.size() <= length)
        return name;
    // name[end] is the first byte to be dropped.
    size_t end = length;
    // A continuation byte (10xxxxxx) would leave a character in half.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80)
        end--;
    return name.substr(0, end);
}

std::string CursorNaming::Unique(const std::string& name, size_t length,
                                 const std::function<bool(const std::string&)>& taken)
{
    const std::string base = Cut(name, length);
    if (!taken(base))
        return base;
    for (unsigned long n = 1;; n++) {
        const std::string suffix = std::to_string(n);
        // No room would be left for even one byte of the name.
        if (suffix.size() >= length)
            return std::string();
        // With length 8, Crosshair gives Crosshai, then Crossha1 to Crossha9, then Crossh10.
        const std::string candidate = Cut(base, length - suffix.size()) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}
