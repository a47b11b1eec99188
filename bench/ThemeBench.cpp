// A document of 1,000 cursors made into a cursor theme at four sizes (16, 32, 48, 64), read
// back and checked as tallis-convert does, beside xcursorgen making the same theme's Xcursor
// files from PNG files, one run per cursor as a theme's build script runs it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Samples.h"
#include "document/DocumentFormat.h"
#include "formats/CursorImage.h"
#include "formats/CursorReader.h"
#include "formats/CursorWriter.h"
#include "model/CursorBlocks.h"

// Both benchmarks draw on one fixture, built on first use, which holds the binary document for the
// in-process conversion and matching PNG files and configurations for the external program. Each
// iteration deletes the last output before its sample starts, then makes the whole theme again.
// The samples end up as a median counter, so deletion counts in the library's own time but not in
// that median.
extern char** environ;

namespace {

const int kCursors = 1000;
const uint32 kSizes[] = {16, 32, 48, 64};

// The document, and the PNG files and xcursorgen configurations of its cursors, in a folder
// of their own.
struct ThemeFixture
{
    std::string folder;
    std::string document;
    // Entry i is the configuration of cursor i; XcursorgenTheme indexes it that way.
    std::vector<std::string> configs;

    ThemeFixture()
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/tallis-bench-theme-XXXXXX";
        folder = mkdtemp(pattern);
        document = folder + "/cursors.tals";
        const CursorBlock blocks[] = {PencilCursor, HotSpotCursor, Spinwheel0, Spinwheel135};
        FILE* file = fopen(document.c_str(), "wb");
        fwrite(DocumentFormat::kVersionHeader, 1, DocumentFormat::kHeaderSize, file);
        mkdir((folder + "/png").c_str(), 0755);
        for (int i = 0; i < kCursors; i++) {
            const std::string name = "cursor" + std::to_string(i);
            std::string field = name;
            // Names are fixed-width fields: a short one is padded with zero bytes, and a longer
            // one would be cut.
            field.resize(DocumentFormat::kNameSize, '\0');
            fwrite(field.data(), 1, field.size(), file);
            fwrite(blocks[i % 4].Data(), 1, DocumentFormat::kBlockSize, file);
            // The PNG files as a theme's sources hold them: one per size, written here.
            std::string config;
            for (uint32 size : kSizes) {
                const std::string png =
                    folder + "/png/" + name + "-" + std::to_string(size) + ".png";
                FileCursor cursor;
                cursor.name = name;
                cursor.block = blocks[i % 4];
                CursorWriter::Options options;
                options.sizes = {size};
                std::string error;
                CursorWriter::Write(CursorFormat::kPng, png.c_str(), {cursor}, options, error);
                // The hot spot is taken from the image at this size, because a configuration line
                // gives it in that picture's own pixels.
                const CursorImage image = CursorImage::FromBlock(blocks[i % 4], size);
                // One line per size, as size, hot x, hot y and file; cursor0's first line starts
                // with 16 and ends in cursor0-16.png.
                config += std::to_string(size) + " " + std::to_string(image.HotX()) + " " +
                          std::to_string(image.HotY()) + " " + png + "\n";
            }
            const std::string configPath = folder + "/png/" + name + ".cfg";
            FILE* out = fopen(configPath.c_str(), "w");
            fputs(config.c_str(), out);
            fclose(out);
            configs.push_back(configPath);
        }
        fclose(file);
    }
    // The fixture is a static, so this runs at normal process exit and takes both benchmarks'
    // themes along with the sources.
    ~ThemeFixture() { system(("rm -rf '" + folder + "'").c_str()); }
};

ThemeFixture& Fixture()
{
    // Building writes 4,000 PNG files (1,000 cursors at 4 sizes), so callers fetch the fixture
    // before their timed loop.
    static ThemeFixture fixture;
    return fixture;
}

void RemoveTree(const std::string& path)
{
    system(("rm -rf '" + path + "'").c_str());
}

bool Run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // The pointers borrow the strings in arguments, which outlive the wait below.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child;
    // The p variant searches PATH, which the bare name xcursorgen needs.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A child ended by a signal counts as failed, just like a nonzero exit status.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DocumentToTheme(benchmark::State& state)
{
    ThemeFixture& fixture = Fixture();
    const std::string theme = fixture.folder + "/theme";
    bench::Samples samples;
    for (auto _ : state) {
        RemoveTree(theme);
        // Declared before contents, so it is destroyed after it: the sample includes freeing the
        // cursors read.
        bench::Samples::Timing timing(samples);
        CursorFileContents contents;
        std::string error;
        CursorWriter::Options options;
        // Repeats kSizes; the two must agree for both benchmarks to make the same sizes.
        options.sizes = {16, 32, 48, 64};
        if (CursorReader::Read(fixture.document.c_str(), contents, error) != B_OK ||
            CursorWriter::WriteChecked(CursorFormat::kTheme, theme.c_str(), contents.cursors,
                                       options, error) != B_OK) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    samples.Report(state);
}
BENCHMARK(DocumentToTheme)->Unit(benchmark::kMillisecond)->Iterations(5);

// The anchor: xcursorgen once per cursor, from the four PNG files of its configuration.
void XcursorgenTheme(benchmark::State& state)
{
    ThemeFixture& fixture = Fixture();
    const std::string theme = fixture.folder + "/xcursorgen";
    bench::Samples samples;
    for (auto _ : state) {
        RemoveTree(theme);
        mkdir(theme.c_str(), 0755);
        mkdir((theme + "/cursors").c_str(), 0755);
        bench::Samples::Timing timing(samples);
        for (int i = 0; i < kCursors; i++) {
            if (!Run({"xcursorgen", fixture.configs[size_t(i)],
                      theme + "/cursors/cursor" + std::to_string(i)})) {
                // Returning here skips the report, so a partly made theme gives no median.
                state.SkipWithError("xcursorgen failed (is x11-apps installed?)");
                return;
            }
        }
    }
    samples.Report(state);
}
BENCHMARK(XcursorgenTheme)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
