// Runs every benchmark and prints one table: each figure measured beside its anchor in the same
// run, as a ratio, with its aim. The start-up and painted-cell figures come from bench/startup
// (programs of their own, since they start X servers), read from the files that they wrote.
//
//   tallis-bench [--startup=FILE] [--paint=FILE] [--markdown=FILE] [--details=FILE]
//                [benchmark flags]
//
// --details sends the library's own per-benchmark report to a file (else it goes to stdout
// before the table); --markdown writes the table with the machine and the date, as
// docs/performance.md holds it.
#include <benchmark/benchmark.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/TallisIdentity.h"

namespace {

// Keeps every figure (milliseconds, whatever unit its benchmark reports in) and every counter.
class Collector : public benchmark::ConsoleReporter
{
public:
    explicit Collector(bool colour) : benchmark::ConsoleReporter(colour ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                fErrors[PlainName(run.benchmark_name())] = run.error_message;
                continue;
            }
            // A benchmark repeated in programs of its own counts by its median: what varies
            // there is each program's (where its memory lies), not each iteration's.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = PlainName(
                run.run_type == Run::RT_Aggregate ? run.run_name.str() : run.benchmark_name());
            fTimes[name] =
                run.GetAdjustedRealTime() * 1000 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& counter : run.counters)
                fCounters[name + ":" + counter.first] = counter.second.value;
        }
    }

    // The name without the run settings that the library appends ("/iterations:20", "/repeats:5",
    // "/real_time", "/manual_time"); arguments stay.
    static std::string PlainName(std::string name)
    {
        for (const char* setting : {"/iterations:", "/repeats:", "/real_time", "/manual_time"}) {
            const size_t at = name.find(setting);
            if (at != std::string::npos) {
                const size_t end = name.find('/', at + 1);
                name.erase(at, end == std::string::npos ? std::string::npos : end - at);
            }
        }
        return name;
    }

    std::map<std::string, double> fTimes;
    std::map<std::string, double> fCounters;
    std::map<std::string, std::string> fErrors;
};

// A figure of the table: a measured value beside its anchor, both in the unit, and an aim for
// their ratio (or, for a figure with an absolute aim, for the measured value itself).
struct Row
{
    std::string what;
    double measured = NAN;
    double anchor = NAN;
    std::string unit;
    std::string anchorWhat;
    double aim = 0;         // the ratio aimed at; 0 when the row only informs
    double absoluteAim = 0; // the measured value aimed at instead of a ratio
    std::string note;
};

std::string Format(double value, const std::string& unit)
{
    if (std::isnan(value))
        return "–";
    char text[64];
    if (unit == "B")
        snprintf(text, sizeof(text), "%.0f B", value);
    else if (unit == "MB")
        snprintf(text, sizeof(text), "%.1f MB", value);
    else if (value >= 100)
        snprintf(text, sizeof(text), "%.1f %s", value, unit.c_str());
    else if (value >= 1)
        snprintf(text, sizeof(text), "%.2f %s", value, unit.c_str());
    else
        snprintf(text, sizeof(text), "%.4f %s", value, unit.c_str());
    return text;
}

struct Cells
{
    std::string what, measured, anchor, ratio, aim, met;
};

Cells CellsOf(const Row& row)
{
    Cells cells;
    cells.what = row.what;
    cells.measured = Format(row.measured, row.unit);
    cells.anchor = Format(row.anchor, row.unit) + " " + row.anchorWhat;
    const double ratio = row.measured / row.anchor;
    char text[64];
    if (std::isnan(ratio)) {
        cells.ratio = "–";
    } else {
        snprintf(text, sizeof(text), "%.2fx", ratio);
        cells.ratio = text;
    }
    if (row.absoluteAim > 0) {
        cells.aim = "≤ " + Format(row.absoluteAim, row.unit);
        cells.met = std::isnan(row.measured)          ? "not measured"
                    : row.measured <= row.absoluteAim ? "met"
                                                      : "MISSED";
    } else if (row.aim > 0) {
        snprintf(text, sizeof(text), "≤ %.2fx", row.aim);
        cells.aim = text;
        cells.met = std::isnan(ratio) ? "not measured" : ratio <= row.aim ? "met" : "MISSED";
    } else {
        cells.aim = "–";
        cells.met = "(informs)";
    }
    if (!row.note.empty())
        cells.met += " " + row.note;
    return cells;
}

// Width in characters, not bytes, for the few multi-byte signs the table uses.
size_t Width(const std::string& text)
{
    size_t width = 0;
    for (unsigned char c : text)
        width += (c & 0xc0) != 0x80 ? 1 : 0;
    return width;
}

std::string Pad(const std::string& text, size_t width)
{
    return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

std::string PlainTable(const std::vector<Row>& rows)
{
    std::vector<Cells> all = {{"figure", "measured", "anchor", "ratio", "aim", "met"}};
    for (const Row& row : rows)
        all.push_back(CellsOf(row));
    size_t widths[6] = {};
    for (const Cells& cells : all) {
        const std::string* each[] = {&cells.what,  &cells.measured, &cells.anchor,
                                     &cells.ratio, &cells.aim,      &cells.met};
        for (int i = 0; i < 6; i++)
            widths[i] = std::max(widths[i], Width(*each[i]));
    }
    std::ostringstream out;
    for (const Cells& cells : all) {
        const std::string* each[] = {&cells.what,  &cells.measured, &cells.anchor,
                                     &cells.ratio, &cells.aim,      &cells.met};
        std::string line;
        for (int i = 0; i < 6; i++)
            line += Pad(*each[i], widths[i]) + (i < 5 ? "  " : "");
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    }
    return out.str();
}

std::string MarkdownTable(const std::vector<Row>& rows)
{
    std::ostringstream out;
    out << "| figure | measured | anchor | ratio | aim | met |\n";
    out << "|---|---:|---|---:|---:|---|\n";
    for (const Row& row : rows) {
        const Cells cells = CellsOf(row);
        out << "| " << cells.what << " | " << cells.measured << " | " << cells.anchor << " | "
            << cells.ratio << " | " << cells.aim << " | " << cells.met << " |\n";
    }
    return out.str();
}

// The first line of a /proc file that starts with the key, after its colon.
std::string ProcField(const char* file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, strlen(key), key) == 0) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                return "";
            const size_t begin = line.find_first_not_of(" \t", colon + 1);
            return begin == std::string::npos ? "" : line.substr(begin);
        }
    }
    return "";
}

std::string Machine()
{
    struct utsname name;
    uname(&name);
    const double memoryKb = atof(ProcField("/proc/meminfo", "MemTotal").c_str());
    char text[512];
    snprintf(text, sizeof(text), "%s, %u cores, %.1f GB of memory, Linux %s (%s)",
             ProcField("/proc/cpuinfo", "model name").c_str(), std::thread::hardware_concurrency(),
             memoryKb / 1024 / 1024, name.release, name.machine);
    return text;
}

std::string Today()
{
    const time_t now = time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    char text[64];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

// The start-up figures as bench/startup writes them: "key value" lines.
std::map<std::string, double> ReadFigures(const std::string& path)
{
    std::map<std::string, double> figures;
    std::ifstream in(path);
    std::string key;
    double value;
    while (in >> key >> value)
        figures[key] = value;
    return figures;
}

std::vector<Row> Rows(const Collector& collected, const std::map<std::string, double>& startup)
{
    auto time = [&](const char* name) {
        auto found = collected.fTimes.find(name);
        return found == collected.fTimes.end() ? NAN : found->second;
    };
    auto counter = [&](const char* name) {
        auto found = collected.fCounters.find(name);
        return found == collected.fCounters.end() ? NAN : found->second;
    };
    // The median of a benchmark's iterations where it keeps one, else the library's mean.
    auto median = [&](const char* name) {
        const double kept = counter((std::string(name) + ":median_ms").c_str());
        return std::isnan(kept) ? time(name) : kept;
    };
    auto figure = [&](const char* name) {
        auto found = startup.find(name);
        return found == startup.end() ? NAN : found->second;
    };
    // A painted cell shows within one frame of the move that reached it, at 60 Hz.
    const double frameMs = 1000.0 / 60.0;
    auto first = [&](const char* name) {
        const double ms = counter(name);
        char text[64];
        snprintf(text, sizeof(text), "(the first after opening: %.2f ms)", ms);
        return std::isnan(ms) ? std::string() : std::string(text);
    };
    std::vector<Row> rows = {
        {"1. start-up: exec to first drawing done", figure("tallis_ms"), figure("bitmap_ms"), "ms",
         "(X11 bitmap, the same)", 1.5, 0, ""},
        {"1. start-up: peak memory", figure("tallis_mb"), figure("bitmap_mb"), "MB", "(X11 bitmap)",
         2.5, 0, ""},
        {"2. open 100,000 cursors, list drawn", median("OpenDocument"), median("ReadRaw"), "ms",
         "(read the bytes)", 10, 0, ""},
        {"3. generate 100,000 cursors' header", median("GenerateHeader"), median("WriteRawHeader"),
         "ms", "(write them raw)", 1.5, 0, ""},
        {"3. header tool, 100,000 cursors", median("HeaderTool"), median("HeaderToolAnchor"), "ms",
         "(dd conv=fsync)", 2, 0, ""},
        {"3. 1,000 cursors to a theme at 4 sizes", median("DocumentToTheme"),
         median("XcursorgenTheme"), "ms", "(xcursorgen from PNG)", 1, 0, ""},
        {"4. scroll a page of 100,000 and draw", time("ScrollDocument/100000"),
         time("ScrollDocument/102"), "ms", "(of 102)", 1.2, 0, ""},
        {"5. heap per open cursor", counter("HeapPerOpenCursor:bytes_per_open_cursor"), 99, "B",
         "(its record)", 0, 2048, ""},
        {"6. painted cell, worst of 255", figure("paint_tallis_max_ms"),
         figure("paint_bitmap_max_ms"), "ms", "(X11 bitmap, the same)", 0, frameMs, ""},
        {"6. painted cell, mean of 255", figure("paint_tallis_mean_ms"),
         figure("paint_bitmap_mean_ms"), "ms", "(X11 bitmap, the same)", 2, 0, ""},
        {"7. paste, name taken 1 to 100", time("PasteTaken/100000"), time("PasteTaken/102"), "ms",
         "(in 102)", 10, 0, first("PasteTaken/100000:first_ms")},
        {"7. duplicate, name taken 1 to 100", time("DuplicateTaken/100000"),
         time("DuplicateTaken/102"), "ms", "(in 102)", 10, 0,
         first("DuplicateTaken/100000:first_ms")},
        {"8. delete near the top of 1,000,000 rows", time("DeleteNearTop/1000000"),
         time("MovePointers/1000000"), "ms", "(move their pointers)", 2, 0, ""},
        // Figures that inform the ones above.
        {"   delete near the top, drawn", time("DeleteNearTop/1000000"), time("DeleteNearTop/1000"),
         "ms", "(of 1,000 rows)", 0, 0, ""},
        {"   open 100,000, beside a kept read", median("OpenDocument"), median("ReadRawKept"), "ms",
         "(read into new memory)", 0, 0, ""},
        {"   read 100,000 cursors (no window)", median("ReadDocument"), median("ReadRaw"), "ms",
         "(read the bytes)", 0, 0, ""},
        {"   save 100,000 cursors", time("WriteDocument"), time("WriteRawDocument"), "ms",
         "(write them raw)", 0, 0, ""},
        {"   header tool's peak, 1,000,000 cursors", counter("HeaderToolMillion:peak_mb"),
         counter("HeaderTool:peak_mb"), "MB", "(at 100,000)", 0, 0, ""},
        {"   heap per read cursor (no window)", counter("HeapPerCursor:bytes_per_cursor"), 99, "B",
         "(its record)", 0, 0, ""},
        {"   painted cell in memory, worst of 255", counter("EditorPaintLatency:max_ms"), frameMs,
         "ms", "(one frame)", 0, 0, ""},
        {"   painted cell in memory, mean of 255", time("EditorPaintLatency"), frameMs, "ms",
         "(one frame)", 0, 0, ""},
        {"   draw the pixel editor", time("EditorDraw"), time("EditorDrawFillRect"), "ms",
         "(one fill)", 0, 0, ""},
        {"   draw a magnified plane", time("DrawPlane"), time("DrawPlaneRaw"), "ms", "(raw)", 0, 0,
         ""},
    };
    return rows;
}

// Takes the flag "--name=value" out of the arguments.
std::string TakeFlag(int& argc, char** argv, const char* name)
{
    const std::string prefix = std::string("--") + name + "=";
    std::string value;
    for (int i = 1; i < argc; i++) {
        if (strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            value = argv[i] + prefix.size();
            for (int j = i; j < argc - 1; j++)
                argv[j] = argv[j + 1];
            argc--;
            i--;
        }
    }
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    set_app_identity(tallis_identity());
    const std::string startupPath = TakeFlag(argc, argv, "startup");
    const std::string paintPath = TakeFlag(argc, argv, "paint");
    const std::string markdownPath = TakeFlag(argc, argv, "markdown");
    const std::string detailsPath = TakeFlag(argc, argv, "details");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The application that the window benchmarks start reads and writes the user's data and
    // settings folders: it gets folders of its own.
    char pattern[] = "/tmp/tallis-bench-home-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (home != nullptr) {
        setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
    }

    std::ofstream details;
    Collector collector(detailsPath.empty() && isatty(STDOUT_FILENO));
    if (!detailsPath.empty()) {
        details.open(detailsPath);
        collector.SetOutputStream(&details);
        collector.SetErrorStream(&details);
    }
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    if (home != nullptr)
        system(("rm -rf '" + std::string(home) + "'").c_str());

    std::map<std::string, double> figures;
    for (const std::string& path : {startupPath, paintPath}) {
        if (!path.empty())
            figures.merge(ReadFigures(path));
    }
    const std::vector<Row> rows = Rows(collector, figures);
    const std::string machine = Machine();
    const std::string date = Today();
    printf("\nTallis performance, %s\n%s\n\n%s", date.c_str(), machine.c_str(),
           PlainTable(rows).c_str());
    for (const auto& error : collector.fErrors)
        printf("not measured: %s: %s\n", error.first.c_str(), error.second.c_str());

    if (!markdownPath.empty()) {
        std::ofstream markdown(markdownPath);
        markdown << "# Performance\n\n"
                 << "Measured by `make bench` on " << date << ".\n\n"
                 << "Machine: " << machine << ".\n\n"
                 << MarkdownTable(rows);
        for (const auto& error : collector.fErrors)
            markdown << "\nNot measured: " << error.first << ": " << error.second << "\n";
    }
    return collector.fErrors.empty() ? 0 : 1;
}
