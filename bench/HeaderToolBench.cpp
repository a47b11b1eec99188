// The header tool as a user runs it (process start to exit) on a document of 100,000 cursors,
// beside dd writing the same number of bytes durably (conv=fsync), and the tool's peak memory
// at 100,000 and 1,000,000 cursors.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Samples.h"
#include "document/DocumentFormat.h"
#include "model/CursorBlocks.h"

extern char** environ;

namespace {

// A document of count cursors named "Cursor0", "Cursor1"... in a folder of its own.
struct ToolFixture
{
    std::string folder;
    std::string document;

    explicit ToolFixture(int count)
    {
        char pattern[] = "/tmp/tallis-bench-tool-XXXXXX";
        folder = mkdtemp(pattern);
        document = folder + "/cursors";
        const unsigned char* blocks[] = {PencilCursor.Data(), HotSpotCursor.Data(),
                                         Spinwheel0.Data(), Spinwheel135.Data()};
        FILE* file = fopen(document.c_str(), "wb");
        fwrite(DocumentFormat::kVersionHeader, 1, DocumentFormat::kHeaderSize, file);
        for (int i = 0; i < count; i++) {
            std::string name = "Cursor" + std::to_string(i);
            name.resize(DocumentFormat::kNameSize, '\0');
            fwrite(name.data(), 1, name.size(), file);
            fwrite(blocks[i % 4], 1, DocumentFormat::kBlockSize, file);
        }
        fclose(file);
    }
    ~ToolFixture() { system(("rm -rf '" + folder + "'").c_str()); }
};

std::vector<char*> Argv(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs a program to its end, its output to /dev/null; its time from the start to the end of
// the wait. False when it could not be run or failed.
bool Run(const std::vector<std::string>& arguments, double& seconds)
{
    std::vector<char*> argv = Argv(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The kernel's peak resident memory of the program's own image (VmHWM), read as it exits, in
// megabytes; NAN when it could not be run or failed. A child's ru_maxrss cannot tell it: it
// starts out as the peak of the process that forked it, this large one.
double PeakOf(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv = Argv(arguments);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // The first stop comes as the program starts.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return NAN;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    double peak = NAN;
    for (;;) {
        if (waitpid(child, &status, __WALL) != child)
            return NAN;
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 0 ? peak : NAN;
        if (WIFSIGNALED(status))
            return NAN;
        long signal = WSTOPSIG(status);
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            std::ifstream in("/proc/" + std::to_string(child) + "/status");
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind("VmHWM:", 0) == 0)
                    peak = std::stod(line.substr(6)) / 1024;
            }
            signal = 0;
        }
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
    }
}

// The peak of a few runs, as the counter "peak_mb".
void ReportPeak(benchmark::State& state, const std::string& document)
{
    double peak = 0;
    for (int run = 0; run < 3 && !std::isnan(peak); run++) {
        const double mb = PeakOf({TALLIS_HEADER_TOOL, document});
        peak = std::isnan(mb) ? mb : std::max(peak, mb);
    }
    state.counters["peak_mb"] = peak;
}

ToolFixture& Hundred()
{
    static ToolFixture fixture(100000);
    return fixture;
}

// Runs the tool on the fixture's document at each iteration, then reports its peak.
void TimeTheTool(benchmark::State& state, const ToolFixture& fixture)
{
    bench::Samples samples;
    for (auto _ : state) {
        double seconds = 0;
        if (!Run({TALLIS_HEADER_TOOL, fixture.document}, seconds)) {
            state.SkipWithError("the header tool failed");
            break;
        }
        samples.Add(seconds);
    }
    samples.Report(state);
    ReportPeak(state, fixture.document);
}

void HeaderTool(benchmark::State& state)
{
    TimeTheTool(state, Hundred());
}
BENCHMARK(HeaderTool)->Unit(benchmark::kMillisecond)->Iterations(21);

// The anchor: dd copying the header the tool wrote (from the page cache) to a new file and
// syncing it, as a user would write the same bytes durably from the shell.
void HeaderToolAnchor(benchmark::State& state)
{
    ToolFixture& fixture = Hundred();
    const std::string header = fixture.document + ".h";
    double seconds = 0;
    struct stat st;
    if (stat(header.c_str(), &st) != 0 && !Run({TALLIS_HEADER_TOOL, fixture.document}, seconds)) {
        state.SkipWithError("the header tool failed");
        return;
    }
    const std::string copy = fixture.folder + "/dd.h";
    bench::Samples samples;
    for (auto _ : state) {
        if (!Run({"/bin/dd", "if=" + header, "of=" + copy, "bs=1M", "conv=fsync", "status=none"},
                 seconds)) {
            state.SkipWithError("dd failed");
            break;
        }
        samples.Add(seconds);
    }
    samples.Report(state);
}
BENCHMARK(HeaderToolAnchor)->Unit(benchmark::kMillisecond)->Iterations(21);

// The tool's peak memory for ten times the cursors: what grows is the names' table alone.
void HeaderToolMillion(benchmark::State& state)
{
    const ToolFixture fixture(1000000);
    TimeTheTool(state, fixture);
}
BENCHMARK(HeaderToolMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
