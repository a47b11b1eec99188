// Finding and showing an application's help.
#include "about/LibHelp.h"

#include "about/WebLinkStringView.h"
#include "foundation/LibFiles.h"
#include "foundation/LibString.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"

// Turns an application's name into the path of its help file and has WebLinkTo show that file.
// Show gets the path from FilePath, checks that the file exists and passes on both its address and
// its plain path.
LibHelp::~LibHelp() {}

void LibHelp::Show(const char* name)
{
    if (name == nullptr)
        return;
    const std::string path = FilePath(name);
    const char* tried = path.c_str();
    if (tried[0] != '\0' && LibExists(tried))
        WebLinkTo(FileAddress(tried).c_str(), tried);
    else
        LibError("Unable to find help file for %s in '%s'", name, tried);
}

std::string LibHelp::FilePath(const char* name)
{
    if (name == nullptr)
        return std::string();
    LibString file(name);
    file += "SUM";
    BPath path;
    find_directory(B_COMMON_DOCUMENTATION_DIRECTORY, &path, false, nullptr);
    path.Append(name, false);
    path.Append(file.String(), false);
    // A std::string must not be built from a null pointer, so a path that could not be formed
    // comes back empty, which Show treats as not found.
    return path.Path() != nullptr ? path.Path() : "";
}

std::string LibHelp::FileAddress(const char* path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char* c = path; c != nullptr && *c != '\0'; c++) {
        // Unsigned, so that bytes from 0x80 up give an index of 8 to 15 below and not a negative
        // one.
        const unsigned char byte = static_cast<unsigned char>(*c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' ||
                           byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            address += char(byte);
        } else {
            // High half first: a blank, 0x20, becomes %20.
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0f];
        }
    }
    return address;
}
