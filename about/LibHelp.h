// The help of an application: a page in the system's documentation folder, shown by the web
// browser.
#pragma once

#include <string>

// The help of the application called N is the file NSUM in the folder N of the shared
// documentation folder.
class LibHelp
{
public:
    virtual ~LibHelp();

    // Opens the help of the named application in the browser, or tells the user that it is
    // missing (where it was looked for). Nothing is kept between calls. When no browser can
    // show it, the application is told (kWebLinkFailed, WebLinkStringView.h) with the file's
    // path, so that the user can open it by hand.
    static void Show(const char* name);

    // Where the help of the named application is, whether or not it is there.
    static std::string FilePath(const char* name);

    // The address of a file for the browser: "file://" and the absolute path, with every byte
    // that an address may not hold as it is (a blank, '#', '?', '%', ...) written as %XX, so
    // that the browser is given exactly that file.
    static std::string FileAddress(const char* path);
};
