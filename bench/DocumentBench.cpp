// Reading, writing and generating the header of a document of 100,000 cursors, each beside
// moving the same number of bytes raw, and the heap a loaded cursor costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/Samples.h"
#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "document/HeaderWriter.h"
#include "model/CursorBlocks.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

namespace {

// ReadDocument also checks this count. Each cursor adds 31 + 68 = 99 bytes, so the records come to
// 9,900,000 bytes after the version header.
const int kCursors = 100000;

// Input shared by the benchmarks. The document on disk, its bytes in memory and its generated
// header describe the same cursors, so raw and real runs move equal amounts of data.
struct Fixture
{
    std::string folder;
    std::string document;
    std::string bytes;
    std::string header;

    // The order matters: the document must be on disk before Load can read it, and the header must
    // be generated before it can be read back.
    Fixture()
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array,
        // not a pointer to a literal.
        char pattern[] = "/tmp/tallis-bench-XXXXXX";
        folder = mkdtemp(pattern);
        document = folder + "/cursors";
        const unsigned char* blocks[] = {PencilCursor.Data(), HotSpotCursor.Data(),
                                         Spinwheel0.Data(), Spinwheel135.Data()};
        bytes.assign(reinterpret_cast<const char*>(DocumentFile::kVersionHeader),
                     DocumentFile::kHeaderSize);
        for (int i = 0; i < kCursors; i++) {
            std::string name = "Cursor" + std::to_string(i);
            // Pads the name with zeros to its fixed field. The longest, "Cursor99999", has 11
            // characters, so nothing is cut off.
            name.resize(31, '\0');
            bytes += name;
            // The four blocks take turns: cursors 0, 4 and 8 get the pencil, cursors 1, 5 and 9
            // the hot spot. Each block is used 25,000 times.
            bytes.append(reinterpret_cast<const char*>(blocks[i % 4]), 68);
        }
        WriteRaw(document, bytes, false);
        BList cursors;
        Load(cursors);
        HeaderWriter::Write(document.c_str(), cursors, nullptr, nullptr);
        Free(cursors);
        // The generated header lies beside the document under the same name plus ".h". Its text is
        // kept in memory so that WriteRawHeader can write the same bytes.
        FILE* file = fopen((document + ".h").c_str(), "rb");
        char buffer[1 << 16];
        size_t got;
        while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
            header.append(buffer, got);
        fclose(file);
    }
    // The fixture is a static object, so the folder, with the outputs written into it, goes when
    // the program exits normally.
    ~Fixture() { system(("rm -rf '" + folder + "'").c_str()); }

    // The caller owns the loaded items and has to release them with Free.
    void Load(BList& cursors) const
    {
        BFile file(document.c_str(), B_READ_ONLY);
        DocumentFile::Read(file, cursors);
    }
    static void Free(BList& cursors)
    {
        // BList holds untyped pointers and does not delete what they point to, so each item is
        // cast back to its type. Emptying the list afterwards leaves no dangling pointers in it.
        for (int32 i = 0; i < cursors.CountItems(); i++)
            delete static_cast<CursorListItem*>(cursors.ItemAt(i));
        cursors.MakeEmpty();
    }
    // The anchor of every write: the bytes in large blocks, made as durable as a save makes
    // them when asked (a new file, synced, renamed over the old one, the rename synced with its
    // folder).
    static void WriteRaw(const std::string& path, const std::string& data, bool durable)
    {
        const std::string temporary = path + ".raw";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Writes in steps of 1 MiB, the last one shorter: 2.5 MiB goes out as 1, 1 and 0.5. Empty
        // data skips the loop and leaves an empty file.
        for (size_t at = 0; at < data.size(); at += 1 << 20) {
            size_t size = std::min<size_t>(1 << 20, data.size() - at);
            // A short write counts as failure too and ends the program, since a partial file would
            // make the timing meaningless.
            if (write(fd, data.data() + at, size) != ssize_t(size))
                abort();
        }
        // The data is synced before the rename, so that after a crash the final name cannot stand
        // for contents that never reached the disk.
        if (durable)
            fsync(fd);
        close(fd);
        rename(temporary.c_str(), path.c_str());
        if (durable) {
            // The path must contain a slash: "/tmp/a/raw.h" gives the folder "/tmp/a". Syncing the
            // folder makes the new name itself durable.
            const int folder =
                open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY);
            fsync(folder);
            close(folder);
        }
    }
};

Fixture& Shared()
{
    // Built on the first call. The benchmarks call this before their loops, so the setup is not
    // timed.
    static Fixture fixture;
    return fixture;
}

void ReadRaw(benchmark::State& state)
{
    Fixture& fixture = Shared();
    // Allocated once and reused by all iterations, so the cost of first touching its memory is not
    // paid again.
    std::vector<char> buffer(1 << 20);
    bench::Samples samples;
    for (auto _ : state) {
        bench::Samples::Timing timing(samples);
        int fd = open(fixture.document.c_str(), O_RDONLY);
        size_t total = 0;
        ssize_t got;
        while ((got = read(fd, buffer.data(), buffer.size())) > 0)
            total += size_t(got);
        close(fd);
        benchmark::DoNotOptimize(total);
    }
    samples.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
}
BENCHMARK(ReadRaw)->Unit(benchmark::kMillisecond);

// The same read into a new buffer the size of the file, as a loader that keeps the bytes
// needs: this anchor also pays for the first touch of the memory that holds them.
void ReadRawKept(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const size_t size = fixture.bytes.size();
    bench::Samples samples;
    for (auto _ : state) {
        bench::Samples::Timing timing(samples);
        // new char[size] leaves the bytes unset, so it is the read that first touches the pages,
        // inside the timed part.
        std::unique_ptr<char[]> kept(new char[size]);
        int fd = open(fixture.document.c_str(), O_RDONLY);
        size_t total = 0;
        ssize_t got;
        while (total < size && (got = read(fd, kept.get() + total, size - total)) > 0)
            total += size_t(got);
        close(fd);
        benchmark::DoNotOptimize(kept.get());
    }
    samples.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(ReadRawKept)->Unit(benchmark::kMillisecond);

void ReadDocument(benchmark::State& state)
{
    Fixture& fixture = Shared();
    bench::Samples samples;
    for (auto _ : state) {
        BList cursors;
        {
            // The inner block ends this timing before the count is checked and the items are
            // freed.
            bench::Samples::Timing timing(samples);
            fixture.Load(cursors);
        }
        // Stops the framework's own clock as well, which the inner block does not affect.
        state.PauseTiming();
        if (cursors.CountItems() != kCursors)
            state.SkipWithError("wrong number of cursors");
        Fixture::Free(cursors);
        state.ResumeTiming();
    }
    samples.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
}
BENCHMARK(ReadDocument)->Unit(benchmark::kMillisecond);

void WriteRawDocument(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const std::string path = fixture.folder + "/raw";
    for (auto _ : state)
        Fixture::WriteRaw(path, fixture.bytes, false);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
}
BENCHMARK(WriteRawDocument)->Unit(benchmark::kMillisecond);

void WriteDocument(benchmark::State& state)
{
    Fixture& fixture = Shared();
    BList cursors;
    fixture.Load(cursors);
    const std::string path = fixture.folder + "/written";
    for (auto _ : state) {
        // Erasing on open makes each iteration write a whole document from an empty file.
        BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
        if (DocumentFile::Write(file, cursors) != B_OK)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
    Fixture::Free(cursors);
}
BENCHMARK(WriteDocument)->Unit(benchmark::kMillisecond);

void WriteRawHeader(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const std::string path = fixture.folder + "/raw.h";
    bench::Samples samples;
    for (auto _ : state) {
        bench::Samples::Timing timing(samples);
        // Durable, unlike WriteRawDocument, to match what saving a header involves.
        Fixture::WriteRaw(path, fixture.header, true);
    }
    samples.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.header.size()));
}
BENCHMARK(WriteRawHeader)->Unit(benchmark::kMillisecond);

void GenerateHeader(benchmark::State& state)
{
    Fixture& fixture = Shared();
    BList cursors;
    fixture.Load(cursors);
    bench::Samples samples;
    for (auto _ : state) {
        bench::Samples::Timing timing(samples);
        // Overwrites the fixture's header file with one made from the same cursors, so the size of
        // fixture.header still gives the bytes per iteration.
        if (HeaderWriter::Write(fixture.document.c_str(), cursors, nullptr, nullptr) != B_OK)
            state.SkipWithError("generate failed");
    }
    samples.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.header.size()));
    Fixture::Free(cursors);
}
BENCHMARK(GenerateHeader)->Unit(benchmark::kMillisecond);

// Heap bytes that one loaded cursor holds: item, name, both planes and the preview.
void HeapPerCursor(benchmark::State& state)
{
    Fixture& fixture = Shared();
    double perCursor = 0;
    for (auto _ : state) {
        malloc_trim(0);
        size_t before = mallinfo2().uordblks;
        BList cursors;
        fixture.Load(cursors);
        // Measured while the list still holds the cursors; they are freed only after the division.
        size_t after = mallinfo2().uordblks;
        // The list's own table of pointers belongs to the list, not to the cursors.
        perCursor = (double(after - before) - double(cursors.CountItems()) * sizeof(void*)) /
                    double(cursors.CountItems());
        Fixture::Free(cursors);
    }
    state.counters["bytes_per_cursor"] = perCursor;
}
// One iteration is enough, because the result is a count of bytes and not a time.
BENCHMARK(HeapPerCursor)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
