// Shared pieces of the end-to-end tests: the program's lifetime, windows on the X display found
// by title, keys pressed and clicks made into a window, the screen's pixels and the pointer's
// picture, the edit window's places, and a stand-in for the desktop's opener.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/testing/XServer.h"
#include "tests/platform/kernel/WaitFor.h"

namespace e2e_test {

inline bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Ends the program when the test stops before the program has ended by itself.
class ProgramGuard
{
public:
    explicit ProgramGuard(pid_t pid) : fPid(pid) {}
    ~ProgramGuard()
    {
        if (fPid > 0)
            XServer::EndProgram(fPid);
    }
    ProgramGuard(const ProgramGuard&) = delete;
    ProgramGuard& operator=(const ProgramGuard&) = delete;
    void Reaped() { fPid = -1; }

private:
    pid_t fPid;
};

// A mapped window: its X id, and the place (on the screen) and size of its content.
struct ShownWindow
{
    unsigned long xid = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

inline bool WaitForWindow(XServer& server, const std::string& title, ShownWindow& window)
{
    return server.WaitForWindow(title, 30, window.xid, window.x, window.y, window.w, window.h);
}

inline bool IsGone(XServer& server, const std::string& title)
{
    ShownWindow window;
    return !server.FindWindow(title, window.xid, window.x, window.y, window.w, window.h);
}

// Gives the window the keyboard focus through the window manager, then presses the keys.
inline int PressIn(XServer& server, const ShownWindow& window, const std::string& keys)
{
    const int activated =
        server.Run({"xdotool", "windowactivate", "--sync", std::to_string(window.xid)});
    if (activated != 0)
        return activated;
    return server.Run({"xdotool", "key", "--clearmodifiers", keys});
}

// Opens the application-icon menu of the window with F10 and chooses its item at the index
// (0 "About Tallis...", 1 "Help...", 2 "System...").
inline int ChooseFromIconMenu(XServer& server, const ShownWindow& window, int index)
{
    const int activated =
        server.Run({"xdotool", "windowactivate", "--sync", std::to_string(window.xid)});
    if (activated != 0)
        return activated;
    std::vector<std::string> keys = {"xdotool", "key", "--clearmodifiers", "--delay", "30", "F10"};
    for (int i = 0; i < index; i++)
        keys.push_back("Down");
    keys.push_back("Return");
    return server.Run(keys);
}

// Moves the pointer to (x, y) of the window's content and clicks there.
inline int ClickIn(XServer& server, const ShownWindow& window, int x, int y)
{
    return server.Run({"xdotool", "mousemove", std::to_string(window.x + x),
                       std::to_string(window.y + y), "click", "1"});
}

inline bool PixelIs(XServer& server, const ShownWindow& window, int x, int y, uint32 expected)
{
    uint32 rgb = 0;
    return server.RootPixel(window.x + x, window.y + y, rgb) && rgb == expected;
}

inline bool PixelIsNot(XServer& server, const ShownWindow& window, int x, int y, uint32 other)
{
    uint32 rgb = 0;
    return server.RootPixel(window.x + x, window.y + y, rgb) && rgb != other;
}

// The pointer's picture as rows of '#' (opaque black), '.' (transparent) and '?' (anything
// else), after a line with its size and hot spot ("16x16 hot 15,7").
inline std::string PointerPicture(const XServer::CursorImage& image)
{
    std::string picture = std::to_string(image.width) + "x" + std::to_string(image.height) +
                          " hot " + std::to_string(image.xhot) + "," + std::to_string(image.yhot) +
                          "\n";
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const uint32 argb = image.argb[size_t(y) * size_t(image.width) + size_t(x)];
            picture += argb == 0xff000000u ? '#' : argb == 0 ? '.' : '?';
        }
        picture += '\n';
    }
    return picture;
}

// The edit window's content: the image editor, the mask editor and their 8-pixel cells, the
// copy button, and the check boxes of the "Options" box (whose own top left is (5, 223)).
namespace edit_window {
const int kImageLeft = 5;
const int kMaskLeft = 163;
const int kEditorTop = 55;
const int kOptionsLeft = 5;
const int kOptionsTop = 223;
inline int CellX(int left, int column)
{
    return left + 8 * column + 4;
}
inline int CellY(int row)
{
    return kEditorTop + 8 * row + 4;
}
const int kCheckBoxX = kOptionsLeft + 10 + 6;
const int kTestY = kOptionsTop + 15 + 7;
const int kHotSpotY = kOptionsTop + 55 + 7;
const int kCopyX = 148;
const int kCopyY = 107;
// The panel grey where the pointer rests while a cursor is tested, and a point of the swatch
// that "Test" shows white.
const int kRestX = 150;
const int kRestY = 215;
const int kSwatchX = 125;
const int kSwatchY = 205;
} // namespace edit_window

// A drawing: sixteen rows of sixteen cells, '#' a cell painted black, '.' one left white.
using Drawing = const char* const[16];

// The bits of a drawing as a cursor block stores them: two bytes a row, the most significant
// bit the leftmost column.
inline std::string DrawingBits(const Drawing& drawing)
{
    std::string bits(32, '\0');
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            if (drawing[row][column] == '#')
                bits[size_t(row * 2 + column / 8)] |= char(0x80 >> (column % 8));
        }
    }
    return bits;
}

// The drawing as one text, a line a row.
inline std::string DrawingPicture(const Drawing& drawing)
{
    std::string picture;
    for (int row = 0; row < 16; row++)
        picture += std::string(drawing[row]) + '\n';
    return picture;
}

// The version header that every save writes (DocumentFile::kVersionHeader).
const std::string kVersionHeader("1.0.0\0\0\0\0\0", 10);

// A document's record of a cursor whose mask is its image (">" copied it): the name padded
// with NULs to 31 bytes, then the block (size 16, depth 1, hot spot row and column, image,
// mask).
inline std::string CursorRecord(const std::string& name, int hotRow, int hotColumn,
                                const Drawing& drawing)
{
    std::string record = name;
    record.resize(31, '\0');
    record += char(16);
    record += char(1);
    record += char(hotRow);
    record += char(hotColumn);
    record += DrawingBits(drawing);
    record += DrawingBits(drawing);
    return record;
}

// Clicks every '#' cell of the drawing into the edit window's image editor, waiting after each
// click until its cell shows black (the next click would toggle a cell that a slow window had
// not painted yet). The first cell that did not turn black as row * 16 + column, else -1.
inline int DrawWithClicks(XServer& server, const ShownWindow& editor, const Drawing& drawing)
{
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            if (drawing[row][column] != '#')
                continue;
            const int x = edit_window::CellX(edit_window::kImageLeft, column);
            const int y = edit_window::CellY(row);
            if (ClickIn(server, editor, x, y) != 0 ||
                !WaitFor([&] { return PixelIs(server, editor, x, y, 0x000000); },
                         std::chrono::seconds(30)))
                return row * 16 + column;
        }
    }
    return -1;
}

// A stand-in for the desktop's opener (xdg-open), first on the PATH that Path() gives: it writes
// down the count and the arguments of every call, one a line, in the file that Calls() reads.
class StandInOpener
{
public:
    // folder: where the opener lies; record: the file that it writes.
    StandInOpener(const std::string& folder, const std::string& record)
        : fFolder(folder), fRecord(record)
    {
        const std::string opener = folder + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << record << "'\n";
        fReady = chmod(opener.c_str(), 0755) == 0;
    }
    bool Ready() const { return fReady; }
    // "PATH=..." with the opener's folder first.
    std::string Path() const
    {
        const char* path = getenv("PATH");
        return "PATH=" + fFolder + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    }
    std::string Calls() const
    {
        std::ifstream in(fRecord, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string fFolder;
    std::string fRecord;
    bool fReady = false;
};

} // namespace e2e_test
