// The pixel editor as a user feels it, on the in-memory screen: how long a cell takes to show
// black after the pointer reaches it, over a drag through all 256 cells, beside the display's
// present interval; and what drawing the whole editor costs, beside one fill of the same
// rectangle. (bench/startup/PaintLatency.cpp measures the same drag on an X server, beside the
// X11 bitmap editor.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "editor/BitmapEditView.h"
#include "model/CursorBlocks.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BWindow.h"
#include "platform/kernel/OS.h"
#include "platform/testing/AppRunner.h"

namespace {

// The edit window's editor: 16 x 16 cells of 8 pixels, and the last grid line.
const signed char kCellSize = 8;
const int32 kCells = 16;
const int32 kMoves = kCells * kCells - 1; // the press paints the first cell
const BRect kEditorFrame(0, 0, 128, 128);

// The display's present interval at 60 Hz, in milliseconds and microseconds: a cell should show
// within one.
const double kPresentMs = 1000.0 / 60.0;
const int kPresentUs = 16667;

// Every pointer event of the stroke, as the view reports it from the window's thread: when it
// was handled (after it painted) and where the pointer was.
struct Event
{
    bigtime_t when;
    float x;
    float y;
};
const size_t kMaxEvents = 8192;
std::array<Event, kMaxEvents> sEvents;
std::atomic<size_t> sEventCount{0};

void RecordEvent(BitmapEditView*, BPoint where)
{
    const size_t index = sEventCount.load(std::memory_order_relaxed);
    if (index < kMaxEvents) {
        sEvents[index] = Event{system_time(), where.x, where.y};
        sEventCount.store(index + 1, std::memory_order_release);
    }
}

class EditorWindow : public BWindow
{
public:
    EditorWindow() : BWindow(BRect(100, 100, 228, 228), "Editor", B_TITLED_WINDOW, 0)
    {
        editor = new BitmapEditView(kEditorFrame, "editor", kCellSize, kCells, kCells);
        editor->ShowGrid(true);
        editor->IsCursor(true);
        AddChild(editor);
    }

    BitmapEditView* editor;
};

// A cell's centre pixel, in the view's (and, with the view at the window's origin, the
// window's) coordinates: inside the square that the grid leaves of it.
BPoint Centre(int32 row, int32 column)
{
    return BPoint(float(column * kCellSize + kCellSize / 2),
                  float(row * kCellSize + kCellSize / 2));
}

bool IsBlack(uint32 pixel)
{
    return (pixel & 0x00ffffffu) == 0;
}

bool IsWhite(uint32 pixel)
{
    return (pixel & 0x00ffffffu) == 0x00ffffffu;
}

// Waits, looking at the screen every 50 microseconds, until the pixel shows black; the time
// it showed, or -1 when it never did within the deadline.
bigtime_t WaitForBlack(const AppRunner& runner, BWindow* window, BPoint where)
{
    const bigtime_t deadline = system_time() + 5000000;
    for (;;) {
        const bigtime_t now = system_time();
        if (IsBlack(runner.Pixel(window, int32(where.x), int32(where.y))))
            return now;
        if (now > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// A drag from cell (0, 0) through every other cell, row by row, each row the other way from
// the last, so each step enters a neighbouring cell and every cell is entered once. Each
// iteration is one cell: the time from the move's injection to the cell showing black on the
// screen. Between cells the drag rests a random part of a present interval, so the moves fall
// at every phase of the display's presents.
void EditorPaintLatency(benchmark::State& state)
{
    AppRunner runner;
    runner.Start([] { return new BApplication("application/x-vnd.tallis-bench-editor"); });
    EditorWindow* window = new EditorWindow;
    window->Show();
    if (!runner.WaitIdle()) {
        state.SkipWithError("the window never settled");
        return;
    }
    for (int32 row = 0; row < kCells; row++) {
        for (int32 column = 0; column < kCells; column++) {
            const BPoint centre = Centre(row, column);
            if (!IsWhite(runner.Pixel(window, int32(centre.x), int32(centre.y)))) {
                state.SkipWithError("the editor does not start all white");
                return;
            }
        }
    }

    std::vector<BPoint> path;
    for (int32 row = 0; row < kCells; row++) {
        for (int32 step = 0; step < kCells; step++)
            path.push_back(Centre(row, row % 2 == 0 ? step : kCells - 1 - step));
    }

    sEventCount = 0;
    BitmapEditView::sStrokeObserver = RecordEvent;
    runner.MouseMove(window, path[0]);
    const bigtime_t pressed = system_time();
    runner.MouseDown(window, path[0]);
    const bigtime_t pressShown = WaitForBlack(runner, window, path[0]);
    // The press has been handled: the drag starts after it.
    const bool handled = AppRunner::WaitFor([] { return sEventCount.load() >= 1; }, 5000000);
    if (pressShown < 0 || !handled) {
        runner.MouseUp(window, path[0]);
        BitmapEditView::sStrokeObserver = nullptr;
        state.SkipWithError("the press never painted its cell");
        return;
    }

    std::mt19937 random(20);
    std::uniform_int_distribution<int> rest(0, kPresentUs - 1);
    std::vector<bigtime_t> injected;
    std::vector<double> latencies;
    size_t next = 1;
    bool failed = false;
    for (auto _ : state) {
        if (next >= path.size()) {
            // Only reached when the framework runs more iterations than there are cells.
            state.SkipWithError("more iterations than cells");
            failed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rest(random)));
        const BPoint target = path[next++];
        const bigtime_t start = system_time();
        runner.MouseMove(window, target);
        const bigtime_t shown = WaitForBlack(runner, window, target);
        if (shown < 0) {
            state.SkipWithError("a cell never showed black");
            failed = true;
            break;
        }
        injected.push_back(start);
        latencies.push_back(double(shown - start) / 1000.0);
        state.SetIterationTime(double(shown - start) / 1e6);
    }
    runner.MouseUp(window, path.back());
    runner.WaitIdle();
    BitmapEditView::sStrokeObserver = nullptr;
    if (failed || latencies.empty())
        return;
    // A witness that each cell was painted once: after the drag every cell shows black.
    int32 black = 0;
    for (const BPoint& cell : path)
        black += IsBlack(runner.Pixel(window, int32(cell.x), int32(cell.y))) ? 1 : 0;
    state.counters["black_at_end"] = double(black);

    // Where each cell's time went: from the move to the event that painted it, and from there
    // to the screen. The painting event of a cell is the first at its centre.
    const size_t events = std::min(sEventCount.load(std::memory_order_acquire), kMaxEvents);
    double waitSum = 0;
    double waitMax = 0;
    double showSum = 0;
    double showMax = 0;
    size_t found = 0;
    size_t cursor = 0;
    for (size_t cell = 0; cell < latencies.size(); cell++) {
        const BPoint target = path[cell + 1];
        while (cursor < events && (sEvents[cursor].x != target.x || sEvents[cursor].y != target.y))
            cursor++;
        if (cursor == events)
            break;
        const double wait = double(sEvents[cursor].when - injected[cell]) / 1000.0;
        const double show = latencies[cell] - wait;
        waitSum += wait;
        waitMax = std::max(waitMax, wait);
        showSum += show;
        showMax = std::max(showMax, show);
        found++;
    }
    double intervalSum = 0;
    for (size_t i = 1; i < events; i++)
        intervalSum += double(sEvents[i].when - sEvents[i - 1].when) / 1000.0;

    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double each : sorted)
        sum += each;
    const double budget = kPresentMs;
    state.counters["cells"] = double(sorted.size() + 1);
    state.counters["press_ms"] = double(pressShown - pressed) / 1000.0;
    state.counters["mean_ms"] = sum / double(sorted.size());
    state.counters["p50_ms"] = sorted[sorted.size() / 2];
    state.counters["p95_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    state.counters["max_ms"] = sorted.back();
    state.counters["present_ms"] = kPresentMs;
    state.counters["budget_ms"] = budget;
    state.counters["over_budget"] =
        double(std::count_if(sorted.begin(), sorted.end(), [&](double v) { return v > budget; }));
    if (events > 1)
        state.counters["event_interval_ms"] = intervalSum / double(events - 1);
    if (found > 0) {
        state.counters["to_view_ms"] = waitSum / double(found);
        state.counters["to_view_max_ms"] = waitMax;
        state.counters["to_screen_ms"] = showSum / double(found);
        state.counters["to_screen_max_ms"] = showMax;
    }
}
BENCHMARK(EditorPaintLatency)->UseManualTime()->Iterations(kMoves)->Unit(benchmark::kMillisecond);

// A locked bitmap the size of the editor with one editor in it showing the pencil cursor.
struct EditorCanvas
{
    EditorCanvas()
        : bitmap(kEditorFrame, B_RGB32, true),
          editor(new BitmapEditView(kEditorFrame, "editor", kCellSize, kCells, kCells))
    {
        editor->ShowGrid(true);
        editor->IsCursor(true);
        BitRegion plane(kCellSize);
        plane.SetRegion(kCells, kCells, 0);
        plane.IsCursor(true);
        plane.ShowGrid(true);
        plane.FillHeaderFromCursor(PencilCursor.Data());
        plane.FillFromCursor(4, PencilCursor.Data());
        *editor = plane;
        bitmap.Lock();
        bitmap.AddChild(editor);
    }
    ~EditorCanvas() { bitmap.Unlock(); }

    BBitmap bitmap;
    BitmapEditView* editor;
};

// The whole editor drawn as an update of all of it does (grid, 256 cells, marker), beside one
// FillRect of the same 129 x 129 pixels timed in the same run.
void EditorDraw(benchmark::State& state)
{
    EditorCanvas canvas;
    const BRect all = canvas.editor->Bounds();
    const auto drawBegin = std::chrono::steady_clock::now();
    for (auto _ : state)
        canvas.editor->Draw(all);
    const double drawUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - drawBegin)
            .count() /
        double(state.iterations());

    // The anchor: white, a pixel of four equal bytes, is the rasteriser's cheapest fill (one
    // memset a row); grey, the general case, is timed beside it.
    const int64_t reps = std::max<int64_t>(int64_t(state.iterations()), 1000);
    const auto timeFill = [&](uint8 level) {
        canvas.editor->SetHighColor(level, level, level);
        const auto begin = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < reps; i++) {
            canvas.editor->FillRect(all);
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
                   .count() /
               double(reps);
    };
    const double fillUs = timeFill(255);
    const double greyUs = timeFill(216);
    state.counters["draw_us"] = drawUs;
    state.counters["fillrect_us"] = fillUs;
    state.counters["fillrect_grey_us"] = greyUs;
    state.counters["ratio"] = drawUs / fillUs;
    state.counters["ratio_grey"] = drawUs / greyUs;
}
BENCHMARK(EditorDraw)->Unit(benchmark::kMicrosecond);

// The anchor on its own: one white FillRect of the editor's rectangle.
void EditorDrawFillRect(benchmark::State& state)
{
    EditorCanvas canvas;
    const BRect all = canvas.editor->Bounds();
    canvas.editor->SetHighColor(255, 255, 255);
    for (auto _ : state) {
        canvas.editor->FillRect(all);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 129 * 129 * 4);
}
BENCHMARK(EditorDrawFillRect)->Unit(benchmark::kMicrosecond);

} // namespace
