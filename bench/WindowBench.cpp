// The document window as a user meets it, on the in-memory screen with the real application:
// opening a document of 100,000 cursors until its list is on the screen (beside reading the
// file's bytes), the memory a loaded cursor holds there, scrolling its list by a page, and
// Paste and Duplicate where the name is taken with the suffixes 1 to 100, each of the last two
// beside the same in a document of about a hundred cursors.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "app/TallisApp.h"
#include "bench/Samples.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/kernel/OS.h"
#include "platform/storage/BEntry.h"
#include "platform/testing/AppRunner.h"
#include "tests/app/AppTestSupport.h"

namespace {

const int kLarge = 100000;

// The names that Paste ("ArrowCopy") and Duplicate (of "Arrow") both find taken: the name
// itself and its forms with the suffixes 1 to 100.
std::vector<std::string> TakenNames()
{
    std::vector<std::string> names = {"Arrow", "ArrowCopy"};
    for (int i = 1; i <= 100; i++)
        names.push_back("ArrowCopy" + std::to_string(i));
    return names;
}

// The document of the taken names, filled up to count cursors with others, four pictures in
// turn.
std::string TakenDocument(int count)
{
    std::vector<std::string> names = TakenNames();
    for (int i = 0; int(names.size()) < count; i++)
        names.push_back("Cursor" + std::to_string(i));
    std::string bytes = app_test::DocumentBytes(0);
    const unsigned char* blocks[] = {PencilCursor.Data(), HotSpotCursor.Data(), Spinwheel0.Data(),
                                     Spinwheel135.Data()};
    for (size_t i = 0; i < names.size(); i++)
        bytes += app_test::CursorRecord(names[i], blocks[i % 4]);
    return bytes;
}

// The heap in use, small blocks and mapped ones, over every arena.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The program on the in-memory screen with one document of a single cursor, which keeps it
// running while other documents open and close.
class Program
{
public:
    Program()
    {
        app_test::WriteBytes(fFolder.Join("Keep.tals"), app_test::DocumentBytes(1));
        fRunner.Start([] { return new TallisApp; }, {fFolder.Join("Keep.tals")});
        fReady = app_test::WaitForDocuments(fRunner, 1);
        fLastId = 1;
    }
    ~Program()
    {
        if (fRunner.App() != nullptr)
            app_test::ThrowAwayDocuments(fRunner);
    }

    bool Ready() const { return fReady; }
    AppRunner& Runner() { return fRunner; }
    std::string Write(const std::string& leaf, const std::string& bytes)
    {
        app_test::WriteBytes(fFolder.Join(leaf), bytes);
        return fFolder.Join(leaf);
    }

    // Hands the document to the application as the open panel and a drop do, and waits until
    // its window has presented its first frame, the list drawn in it. The window, or null.
    TalsWindow* Open(const std::string& path)
    {
        entry_ref ref;
        if (BEntry(path.c_str()).GetRef(&ref) != B_OK)
            return nullptr;
        BMessage refs(B_REFS_RECEIVED);
        refs.AddRef("refs", &ref);
        fRunner.App()->PostMessage(&refs);
        DocApp* app = app_test::Application(fRunner);
        const long id = fLastId + 1;
        TalsWindow* window = nullptr;
        HeadlessBackend::WindowState state;
        // Looked for every 50 microseconds, so the wait adds little to what it measures.
        const bigtime_t deadline = system_time() + 60000000;
        for (;;) {
            if (window == nullptr)
                window = static_cast<TalsWindow*>(app->WindowAt(id));
            if (window != nullptr && fRunner.Screen().GetWindow(fRunner.NativeId(window), state) &&
                state.shown && state.presents > 0)
                break;
            if (system_time() > deadline)
                return nullptr;
            snooze(50);
        }
        fLastId = id;
        return window;
    }
    // The same, timed from the hand-over to the first frame.
    TalsWindow* OpenTimed(const std::string& path, double& seconds)
    {
        const bigtime_t start = system_time();
        TalsWindow* window = Open(path);
        seconds = double(system_time() - start) / 1e6;
        return window;
    }

    bool Close(TalsWindow* window)
    {
        window->PostMessage(B_QUIT_REQUESTED);
        return app_test::WaitForDocuments(fRunner, 1);
    }

private:
    app_test::ScratchFolder fFolder;
    AppRunner fRunner;
    bool fReady = false;
    long fLastId = 0;
};

// Opening the document of 100,000 cursors through the application until its list is on the
// screen; the anchor is ReadRaw (DocumentBench.cpp), reading the same number of bytes.
void OpenDocument(benchmark::State& state)
{
    Program program;
    if (!program.Ready()) {
        state.SkipWithError("the program never started");
        return;
    }
    const std::string path = program.Write("Large.tals", TakenDocument(kLarge));
    // One opening before timing, as bench/startup does: the first finds the fonts and fills
    // the file system's caches.
    if (TalsWindow* first = program.Open(path))
        program.Close(first);
    bench::Samples samples;
    for (auto _ : state) {
        double seconds = 0;
        TalsWindow* window = program.OpenTimed(path, seconds);
        if (window == nullptr || app_test::CountCursors(window) != kLarge) {
            state.SkipWithError("the document did not open whole");
            return;
        }
        state.SetIterationTime(seconds);
        samples.Add(seconds);
        if (!program.Close(window)) {
            state.SkipWithError("the document did not close");
            return;
        }
    }
    samples.Report(state);
}
BENCHMARK(OpenDocument)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

// Heap that a cursor of an open document holds: its item, its row in the list, and the
// previews of the rows shown; the window's own share is spread over the 100,000.
void HeapPerOpenCursor(benchmark::State& state)
{
    Program program;
    if (!program.Ready()) {
        state.SkipWithError("the program never started");
        return;
    }
    const std::string path = program.Write("Large.tals", TakenDocument(kLarge));
    double perCursor = 0;
    for (auto _ : state) {
        program.Runner().WaitIdle();
        malloc_trim(0);
        const size_t before = HeapInUse();
        TalsWindow* window = program.Open(path);
        program.Runner().WaitIdle();
        const size_t after = HeapInUse();
        if (window == nullptr) {
            state.SkipWithError("the document did not open");
            return;
        }
        perCursor = (double(after) - double(before)) / kLarge;
        program.Close(window);
    }
    state.counters["bytes_per_open_cursor"] = perCursor;
}
BENCHMARK(HeapPerOpenCursor)->Iterations(1)->Unit(benchmark::kMillisecond);

// Scrolling the open document's list down by a page, with the scroll bar, and drawing the
// update in the window (under its lock, as its thread would). Both documents scroll over the
// same few pages (those of the short one), so the rows and their previews are the same.
void ScrollDocument(benchmark::State& state)
{
    Program program;
    if (!program.Ready()) {
        state.SkipWithError("the program never started");
        return;
    }
    const int count = int(state.range(0));
    TalsWindow* window = program.Open(program.Write("List.tals", TakenDocument(count)));
    if (window == nullptr) {
        state.SkipWithError("the document did not open");
        return;
    }
    program.Runner().WaitIdle();
    window->Lock();
    CursorListView* list = window->List();
    const float page = list->Bounds().Height() + 1;
    const float span = list->ItemFrame(int32(TakenNames().size() - 1)).bottom + 1;
    const float start = count > 1000 ? list->ItemFrame(int32(count / 2)).top : 0;
    // Every page drawn once first, so that each row's preview is made before timing.
    for (float top = start; top + page <= start + span; top += page) {
        list->ScrollTo(0, top);
        window->UpdateIfNeeded();
    }
    float top = start;
    for (auto _ : state) {
        top += page;
        if (top + page > start + span)
            top = start;
        list->ScrollTo(0, top);
        window->UpdateIfNeeded();
    }
    window->Unlock();
    program.Close(window);
}
// Each size in five programs of its own, which differ more from one another than the sizes do.
BENCHMARK(ScrollDocument)
    ->Arg(102)
    ->Arg(kLarge)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The application's cursor buffer as Copy fills it, for a cursor named "ArrowCopy".
BMessage CursorBuffer()
{
    CursorListItem item("ArrowCopy");
    BMessage buffer(TalsWindow::kCopyBuffer);
    buffer.AddString("name", item.Text());
    item.Image().FillCursorHeader(buffer);
    item.Image().FillCursor("image", buffer);
    item.Mask().FillCursor("mask", buffer);
    return buffer;
}

// Paste (the call the application makes) or Duplicate of "Arrow" into a document whose
// "ArrowCopy" is taken with the suffixes 1 to 100, so the new cursor is "ArrowCopy101"; the
// new cursor is taken out again between the timed ones.
void Transfer(benchmark::State& state, bool paste)
{
    Program program;
    if (!program.Ready()) {
        state.SkipWithError("the program never started");
        return;
    }
    const int count = int(state.range(0));
    TalsWindow* window = program.Open(program.Write("Taken.tals", TakenDocument(count)));
    if (window == nullptr) {
        state.SkipWithError("the document did not open");
        return;
    }
    program.Runner().WaitIdle();
    const BMessage buffer = CursorBuffer();
    auto act = [&] {
        if (paste)
            window->PasteCursor(buffer);
        else
            window->Duplicate(0);
    };
    // The first after opening, on its own: it may pay for what the later ones reuse.
    const bigtime_t firstStart = system_time();
    act();
    state.counters["first_ms"] = double(system_time() - firstStart) / 1000.0;
    window->RemoveItem(window->List()->CountItems() - 1, false);
    for (auto _ : state) {
        act();
        state.PauseTiming();
        window->Lock();
        const int32 last = window->List()->CountItems() - 1;
        const bool named =
            last == count &&
            strcmp(static_cast<CursorListItem*>(window->List()->ItemAt(last))->Text(),
                   "ArrowCopy101") == 0;
        window->RemoveItem(last, false);
        window->Dirty(false);
        window->Unlock();
        if (!named) {
            state.SkipWithError("the new cursor is not ArrowCopy101");
            break;
        }
        state.ResumeTiming();
    }
    program.Close(window);
}

void PasteTaken(benchmark::State& state)
{
    Transfer(state, true);
}
BENCHMARK(PasteTaken)->Arg(102)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

void DuplicateTaken(benchmark::State& state)
{
    Transfer(state, false);
}
BENCHMARK(DuplicateTaken)->Arg(102)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

} // namespace
