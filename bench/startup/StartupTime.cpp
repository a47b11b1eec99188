// Start-up of the program beside the X11 bitmap editor, on the same private X server in the
// same run: the time from exec to the first frame on the screen, and the peak memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/OS.h"
#include "platform/testing/XServer.h"

namespace {

struct Program
{
    const char* label;
    std::vector<std::string> argv;
    const char* title;
    std::vector<double> milliseconds;
    std::vector<double> megabytes;
};

// The peak resident memory of the process, from the kernel's own record.
double PeakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Starts the program and waits until its window is on the screen with something drawn in it
// (the middle of the window is no longer the screen's black). Returns the milliseconds from
// exec, or a negative value when it did not happen.
double TimeToFirstFrame(XServer& server, Program& program, pid_t& pid)
{
    const bigtime_t start = system_time();
    pid = server.Launch(program.argv, {}, true);
    if (pid < 0)
        return -1;
    const bigtime_t deadline = start + 20000000;
    unsigned long xid;
    int x, y, w, h;
    // Looking for the window walks the whole window tree, so it is done sparingly, not to load
    // the X server that both programs talk to; once found, only one pixel is read.
    bool found = false;
    bigtime_t nextSearch = 0;
    while (system_time() < deadline) {
        const bigtime_t now = system_time();
        if (!found && now >= nextSearch) {
            found = server.FindWindow(program.title, xid, x, y, w, h);
            nextSearch = now + 1000;
        }
        uint32 rgb = 0;
        if (found && server.RootPixel(x + w / 2, y + h / 2, rgb) && rgb != 0)
            return double(system_time() - start) / 1000.0;
        usleep(100);
    }
    return -1;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // tallis-startup [runs] [--figures FILE]: the figures also go to the file as "key value"
    // lines, for the table of tallis-bench.
    int runs = 15;
    const char* figuresPath = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--figures") == 0 && i + 1 < argc)
            figuresPath = argv[++i];
        else
            runs = std::max(1, atoi(argv[i]));
    }
    XServer server;
    std::string error;
    if (!server.Start(&error)) {
        fprintf(stderr, "tallis-startup: %s\n", error.c_str());
        return 1;
    }
    const std::string scratch = "/tmp/tallis-startup-" + std::to_string(getpid()) + ".xbm";
    std::vector<Program> programs = {
        {"tallis", {TALLIS_PROGRAM}, "Untitled 1", {}, {}},
        {"bitmap (anchor)", {"bitmap", scratch}, "bitmap", {}, {}},
    };
    // One run of each before measuring fills the file system's and fontconfig's caches.
    for (int run = -1; run < runs; run++) {
        for (Program& program : programs) {
            pid_t pid = -1;
            const double ms = TimeToFirstFrame(server, program, pid);
            // Memory is read once the program has settled after its first frame.
            usleep(300000);
            const double mb = pid > 0 ? PeakMegabytes(pid) : 0;
            XServer::EndProgram(pid);
            if (ms < 0) {
                fprintf(stderr, "tallis-startup: %s showed no window\n", program.label);
                return 1;
            }
            if (run >= 0) {
                program.milliseconds.push_back(ms);
                program.megabytes.push_back(mb);
            }
        }
    }
    unlink(scratch.c_str());

    const double anchorMs = Median(programs[1].milliseconds);
    const double anchorMb = Median(programs[1].megabytes);
    printf("Start-up under Xvfb with openbox, median of %d runs\n", runs);
    printf("%-18s %14s %8s %14s %8s\n", "program", "first frame ms", "ratio", "peak memory MB",
           "ratio");
    for (const Program& program : programs) {
        const double ms = Median(program.milliseconds);
        const double mb = Median(program.megabytes);
        printf("%-18s %14.1f %7.2fx %14.1f %7.2fx\n", program.label, ms, ms / anchorMs, mb,
               mb / anchorMb);
    }
    if (figuresPath != nullptr) {
        FILE* figures = fopen(figuresPath, "w");
        if (figures == nullptr) {
            fprintf(stderr, "tallis-startup: cannot write %s\n", figuresPath);
            return 1;
        }
        fprintf(figures, "tallis_ms %.3f\ntallis_mb %.3f\nbitmap_ms %.3f\nbitmap_mb %.3f\n",
                Median(programs[0].milliseconds), Median(programs[0].megabytes), anchorMs,
                anchorMb);
        fclose(figures);
    }
    return 0;
}
