// Start-up of the program beside the X11 bitmap editor, on the same private X server in the
// same run: the time from exec to the end of the first drawing in its windows (the last damage
// the DAMAGE extension reports for them before a quiet time), and the peak memory.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/startup/DrawingWatch.h"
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

// The first drawing ends with the last damage before this long without any. A program draws its
// first frame in one burst (bitmap's widgets one after another as their exposures come, Tallis's
// window in one present, and again as the window manager gives it the focus), with gaps of a
// few milliseconds; 100 ms is far more than any gap in either and far less than anything either
// draws later without being asked.
const bigtime_t kQuiet = 100000;

// Starts the program and watches what it draws. Returns the milliseconds from exec to the last
// damage of its first drawing, or a negative value when it drew nothing.
double TimeToFirstDrawing(XServer& server, DrawingWatch& watch, Program& program,
                          const std::vector<std::string>& environment, pid_t& pid, bool verbose)
{
    watch.Forget();
    const bigtime_t start = system_time();
    pid = server.Launch(program.argv, environment, true);
    if (pid < 0)
        return -1;
    std::vector<bigtime_t> timeline;
    const bigtime_t drawn = watch.TimeToDrawn(start, kQuiet, start + 20000000, &timeline);
    if (verbose) {
        // Runs of damage, each from its first to its last with how many rectangles it had, a
        // new run after a gap of a millisecond or more.
        fprintf(stderr, "%s:", program.label);
        for (size_t i = 0; i < timeline.size();) {
            size_t end = i + 1;
            while (end < timeline.size() && timeline[end] - timeline[end - 1] < 1000)
                end++;
            fprintf(stderr, " %.1f-%.1f ms (%zu)", double(timeline[i]) / 1000.0,
                    double(timeline[end - 1]) / 1000.0, end - i);
            i = end;
        }
        fprintf(stderr, "\n");
    }
    return drawn < 0 ? -1 : double(drawn) / 1000.0;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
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
    // tallis-startup [runs] [--figures FILE] [--timeline]: the figures also go to the file as
    // "key value" lines, for the table of tallis-bench; --timeline prints every damage's time.
    int runs = 15;
    const char* figuresPath = nullptr;
    bool verbose = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--figures") == 0 && i + 1 < argc)
            figuresPath = argv[++i];
        else if (strcmp(argv[i], "--timeline") == 0)
            verbose = true;
        else
            runs = std::max(1, atoi(argv[i]));
    }
    XServer server;
    std::string error;
    if (!server.Start(&error)) {
        fprintf(stderr, "tallis-startup: %s\n", error.c_str());
        return 1;
    }
    DrawingWatch watch;
    if (!watch.Open(server.DisplayName(), &error)) {
        fprintf(stderr, "tallis-startup: %s\n", error.c_str());
        return 1;
    }
    // Both programs run in a home of their own: what Tallis keeps between starts (the fonts'
    // answers) is then what its previous start here kept, never what another program of the
    // machine's user, with another environment, wrote there meanwhile. The first run fills it.
    char homeTemplate[] = "/tmp/tallis-startup-XXXXXX";
    if (mkdtemp(homeTemplate) == nullptr) {
        fprintf(stderr, "tallis-startup: cannot make a home folder in /tmp\n");
        return 1;
    }
    const std::string home = homeTemplate;
    const std::vector<std::string> environment = {
        "HOME=" + home, "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_CONFIG_HOME=" + home + "/.config", "XDG_DATA_HOME=" + home + "/.local/share"};
    const std::string scratch = home + "/scratch.xbm";
    std::vector<Program> programs = {
        {"tallis", {TALLIS_PROGRAM}, "Untitled 1", {}, {}},
        {"bitmap (anchor)", {"bitmap", scratch}, "bitmap", {}, {}},
    };
    // One run of each before measuring fills the file system's and fontconfig's caches.
    for (int run = -1; run < runs; run++) {
        for (Program& program : programs) {
            pid_t pid = -1;
            const double ms = TimeToFirstDrawing(server, watch, program, environment, pid, verbose);
            // Memory is read once the program has settled after its first drawing.
            usleep(300000);
            const double mb = pid > 0 ? PeakMegabytes(pid) : 0;
            XServer::EndProgram(pid);
            if (ms < 0) {
                fprintf(stderr, "tallis-startup: %s drew nothing\n", program.label);
                return 1;
            }
            if (run >= 0) {
                program.milliseconds.push_back(ms);
                program.megabytes.push_back(mb);
            }
        }
    }
    nftw(home.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    watch.Close();

    const double anchorMs = Median(programs[1].milliseconds);
    const double anchorMb = Median(programs[1].megabytes);
    printf("Start-up under Xvfb with openbox, median of %d runs; drawn: the last damage before "
           "%d ms without any\n",
           runs, int(kQuiet / 1000));
    printf("%-18s %14s %8s %14s %8s\n", "program", "drawn ms", "ratio", "peak memory MB", "ratio");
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
