// A painted cell as a user feels it, beside the X11 bitmap editor on the same private X server
// in the same run: a drag through the 256 cells of a 16 x 16 grid of 8-pixel cells, pressed
// on the first and moved to each next one by the XTEST extension, as a mouse moves the pointer;
// each cell's figure is the time from the move to the screen showing the cell black.
//
//   tallis-paint [--figures FILE] [--runs N]
//
// The figures (worst and mean of each program, milliseconds) also go to the file as "key value"
// lines, for the table of tallis-bench.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/kernel/OS.h"
#include "platform/testing/XServer.h"

namespace {

const int kCells = 16;
const int kCellSize = 8;
// The present interval of a 60 Hz display, in microseconds: the rests between moves fall at
// every phase of it.
const int kFrame = 16667;

// Where a program's grid lies on the screen: the left top of its first cell.
struct Grid
{
    int left;
    int top;

    int X(int column) const { return left + kCellSize * column + kCellSize / 2; }
    int Y(int row) const { return top + kCellSize * row + kCellSize / 2; }
};

bool IsBlack(uint32 rgb)
{
    return (rgb & 0xffffff) == 0;
}

// Waits, reading the pixel every 50 microseconds, until it shows black; the time it showed,
// or -1 when it never did within the deadline.
bigtime_t WaitForBlack(XServer& server, int x, int y)
{
    const bigtime_t deadline = system_time() + 5000000;
    for (;;) {
        const bigtime_t now = system_time();
        uint32 rgb = 0xffffff;
        if (server.RootPixel(x, y, rgb) && IsBlack(rgb))
            return now;
        if (now > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// The bitmap editor centres its grid in the pane right of its buttons and outlines it with a
// dotted line; nothing else is drawn there. The grid is the box of the dark pixels in that
// pane, found once the program has drawn.
bool FindBitmapGrid(XServer& server, int x, int y, int w, int h, Grid& grid)
{
    std::vector<uint32> screen;
    int width = 0;
    int height = 0;
    if (!server.Screenshot(screen, width, height))
        return false;
    auto dark = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < width && py < height &&
               (screen[size_t(py) * size_t(width) + size_t(px)] & 0xffffff) < 0x808080;
    };
    // The pane starts right of the line that divides it from the buttons: the first column
    // that is dark almost all the way down.
    const int paneTop = y + 45;
    const int paneBottom = y + h - 20;
    int pane = -1;
    for (int px = x + 10; px < x + w - 10 && pane < 0; px++) {
        int count = 0;
        for (int py = paneTop; py < paneBottom; py++)
            count += dark(px, py) ? 1 : 0;
        if (count > (paneBottom - paneTop) * 9 / 10)
            pane = px + 3;
    }
    int left = x + w;
    int top = y + h;
    int right = -1;
    int bottom = -1;
    for (int py = paneTop; pane >= 0 && py < paneBottom; py++) {
        for (int px = pane; px < x + w - 10; px++) {
            if (dark(px, py)) {
                left = std::min(left, px);
                top = std::min(top, py);
                right = std::max(right, px);
                bottom = std::max(bottom, py);
            }
        }
    }
    // The outline runs just outside the cells, or on their first pixels: either way the grid is
    // 128 pixels across inside it.
    const int across = right - left;
    if (getenv("TALLIS_PAINT_VERBOSE") != nullptr)
        fprintf(stderr, "bitmap at %d,%d %dx%d; dark box %d,%d to %d,%d\n", x, y, w, h, left, top,
                right, bottom);
    if (right < 0 || across < kCells * kCellSize - 1 || across > kCells * kCellSize + 2)
        return false;
    grid.left = left + (across - kCells * kCellSize + 1) / 2;
    grid.top = top + (bottom - top - kCells * kCellSize + 1) / 2;
    return true;
}

struct Result
{
    std::vector<double> milliseconds;
    int black = 0;
};

// The drag through every cell, row by row, each row the other way from the last, so that each
// move enters a neighbouring cell. The press paints the first cell; the 255 moves are timed.
bool Drag(XServer& server, Display* display, const Grid& grid, std::mt19937& random, Result& result,
          std::string& error)
{
    std::vector<std::pair<int, int>> path;
    for (int row = 0; row < kCells; row++) {
        for (int step = 0; step < kCells; step++)
            path.emplace_back(grid.X(row % 2 == 0 ? step : kCells - 1 - step), grid.Y(row));
    }
    for (const auto& cell : path) {
        uint32 rgb = 0;
        if (!server.RootPixel(cell.first, cell.second, rgb) || IsBlack(rgb)) {
            error = "the grid does not start white";
            return false;
        }
    }
    std::uniform_int_distribution<int> rest(0, kFrame - 1);
    XTestFakeMotionEvent(display, -1, path[0].first, path[0].second, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    if (WaitForBlack(server, path[0].first, path[0].second) < 0) {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        error = "the press never painted its cell";
        return false;
    }
    bool ok = true;
    for (size_t i = 1; i < path.size(); i++) {
        std::this_thread::sleep_for(std::chrono::microseconds(rest(random)));
        const bigtime_t start = system_time();
        XTestFakeMotionEvent(display, -1, path[i].first, path[i].second, CurrentTime);
        XFlush(display);
        const bigtime_t shown = WaitForBlack(server, path[i].first, path[i].second);
        if (shown < 0) {
            error = "a cell never showed black";
            ok = false;
            break;
        }
        result.milliseconds.push_back(double(shown - start) / 1000.0);
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto& cell : path) {
        uint32 rgb = 0xffffff;
        if (server.RootPixel(cell.first, cell.second, rgb) && IsBlack(rgb))
            result.black++;
    }
    return ok;
}

void PressKey(Display* display, KeySym modifier, KeySym key)
{
    const KeyCode modifierCode = XKeysymToKeycode(display, modifier);
    const KeyCode keyCode = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, modifierCode, True, CurrentTime);
    XTestFakeKeyEvent(display, keyCode, True, CurrentTime);
    XTestFakeKeyEvent(display, keyCode, False, CurrentTime);
    XTestFakeKeyEvent(display, modifierCode, False, CurrentTime);
    XSync(display, False);
}

// Starts the program, brings up its grid, and drags through it; -1 as the pid when it could not
// start.
bool Measure(XServer& server, Display* display, const std::string& program,
             const std::vector<std::string>& environment, const std::string& scratch,
             std::mt19937& random, Result& result, std::string& error)
{
    unsigned long xid = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    Grid grid{0, 0};
    pid_t pid = -1;
    bool found = false;
    if (program == "bitmap") {
        pid = server.Launch({"bitmap", "-size", "16x16", "-sw", "8", "-sh", "8", scratch},
                            environment, true);
        found = pid > 0 && server.WaitForWindow("bitmap", 20, xid, x, y, w, h);
        // The first drawing comes in bursts as the widgets are exposed.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        found = found && FindBitmapGrid(server, x, y, w, h, grid);
        if (!found)
            error = "bitmap's grid was not found";
    } else {
        pid = server.Launch({TALLIS_PROGRAM}, environment, true);
        found = pid > 0 && server.WaitForWindow("Untitled 1", 20, xid, x, y, w, h);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Cursor > Create... opens the edit window with an empty cursor; its image editor's
        // first cell lies at (5, 55) in the window, the grid line above and left of it included.
        if (found) {
            XTestFakeMotionEvent(display, -1, x + w / 2, y + h / 2, CurrentTime);
            PressKey(display, XK_Control_L, XK_k);
            found = server.WaitForWindow("Edit Cursor", 20, xid, x, y, w, h);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            grid = Grid{x + 5, y + 55};
        }
        if (!found)
            error = "Tallis's edit window did not show";
    }
    const bool measured = found && Drag(server, display, grid, random, result, error);
    XServer::EndProgram(pid);
    return measured;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* figuresPath = nullptr;
    int runs = 1;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--figures") == 0 && i + 1 < argc)
            figuresPath = argv[++i];
        else if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
    }
    XServer server;
    std::string error;
    if (!server.Start(&error)) {
        fprintf(stderr, "tallis-paint: %s\n", error.c_str());
        return 1;
    }
    Display* display = XOpenDisplay(server.DisplayName().c_str());
    int event = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &errorBase, &major, &minor)) {
        fprintf(stderr, "tallis-paint: the X server has no XTEST extension\n");
        return 1;
    }
    char homeTemplate[] = "/tmp/tallis-paint-XXXXXX";
    if (mkdtemp(homeTemplate) == nullptr) {
        fprintf(stderr, "tallis-paint: cannot make a home folder in /tmp\n");
        return 1;
    }
    const std::string home = homeTemplate;
    const std::vector<std::string> environment = {
        "HOME=" + home, "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_CONFIG_HOME=" + home + "/.config", "XDG_DATA_HOME=" + home + "/.local/share"};

    struct Program
    {
        const char* name;
        const char* label;
        Result result;
    };
    Program programs[] = {{"tallis", "tallis", {}}, {"bitmap", "bitmap (anchor)", {}}};
    std::mt19937 random(20);
    int failures = 0;
    for (int run = 0; run < runs; run++) {
        for (Program& program : programs) {
            Result result;
            const std::string scratch = home + "/scratch" + std::to_string(run) + ".xbm";
            if (!Measure(server, display, program.name, environment, scratch, random, result,
                         error)) {
                fprintf(stderr, "tallis-paint: %s: %s\n", program.label, error.c_str());
                failures++;
                continue;
            }
            program.result.milliseconds.insert(program.result.milliseconds.end(),
                                               result.milliseconds.begin(),
                                               result.milliseconds.end());
            program.result.black = std::max(program.result.black, result.black);
        }
    }
    XCloseDisplay(display);
    nftw(home.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);

    printf("A painted cell under Xvfb with openbox: a drag through 256 cells, %d run(s); from the "
           "pointer's move to the cell shown black\n",
           runs);
    printf("%-18s %10s %10s %10s %10s %8s\n", "program", "mean ms", "p50 ms", "p95 ms", "worst ms",
           "black");
    FILE* figures = figuresPath != nullptr ? fopen(figuresPath, "w") : nullptr;
    if (figuresPath != nullptr && figures == nullptr) {
        fprintf(stderr, "tallis-paint: cannot write %s\n", figuresPath);
        return 1;
    }
    for (Program& program : programs) {
        std::vector<double> sorted = program.result.milliseconds;
        if (sorted.empty())
            continue;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double each : sorted)
            sum += each;
        const double mean = sum / double(sorted.size());
        const double p50 = sorted[sorted.size() / 2];
        const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        printf("%-18s %10.3f %10.3f %10.3f %10.3f %8d\n", program.label, mean, p50, p95,
               sorted.back(), program.result.black);
        if (figures != nullptr)
            fprintf(figures, "paint_%s_mean_ms %.4f\npaint_%s_max_ms %.4f\n", program.name, mean,
                    program.name, sorted.back());
    }
    if (figures != nullptr)
        fclose(figures);
    return failures == 0 ? 0 : 1;
}
