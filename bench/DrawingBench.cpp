// The rasteriser under the views: fills, grid lines, a magnified plane, previews and a page of
// list rows, each beside a raw fill of the same pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "document/CursorListItem.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BView.h"

namespace {

// A locked 1024 x 768 bitmap with one view over it, as a window's framebuffer.
struct Frame
{
    Frame()
        : bitmap(BRect(0, 0, 1023, 767), B_RGB32, true),
          view(new BView(bitmap.Bounds(), "frame", B_FOLLOW_ALL, B_WILL_DRAW))
    {
        bitmap.Lock();
        bitmap.AddChild(view);
    }
    ~Frame() { bitmap.Unlock(); }

    BBitmap bitmap;
    BView* view;
};

void FillFrame(benchmark::State& state)
{
    Frame frame;
    uint8 level = 0;
    for (auto _ : state) {
        frame.view->SetHighColor(level, level, level);
        frame.view->FillRect(frame.view->Bounds());
        level++;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 4);
}
BENCHMARK(FillFrame)->Unit(benchmark::kMicrosecond);

// The anchor: the same pixels written with std::fill, row by row.
void FillFrameRaw(benchmark::State& state)
{
    std::vector<uint32> pixels(1024 * 768);
    uint32 level = 0;
    for (auto _ : state) {
        for (int row = 0; row < 768; row++)
            std::fill_n(pixels.data() + row * 1024, 1024, 0xFF000000u | level);
        benchmark::ClobberMemory();
        level++;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 4);
}
BENCHMARK(FillFrameRaw)->Unit(benchmark::kMicrosecond);

// The editor's view of one plane: 256 cells of 8 x 8 with their grid inset, and the marker.
void DrawPlane(benchmark::State& state)
{
    Frame frame;
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    plane.IsCursor(true);
    plane.ShowGrid(true);
    plane.FillFromCursor(4, PencilCursor.Data());
    const BRect all(0, 0, 128, 128);
    for (auto _ : state)
        plane.Draw(frame.view, all);
}
BENCHMARK(DrawPlane)->Unit(benchmark::kMicrosecond);

void DrawPlaneRaw(benchmark::State& state)
{
    std::vector<uint32> pixels(1024 * 768);
    for (auto _ : state) {
        for (int cell = 0; cell < 256; cell++) {
            const int left = (cell % 16) * 8 + 1, top = (cell / 16) * 8 + 1;
            const uint32 color = (cell & 1) ? 0xFF000000u : 0xFFFFFFFFu;
            for (int row = top; row < top + 7; row++)
                std::fill_n(pixels.data() + row * 1024 + left, 7, color);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawPlaneRaw)->Unit(benchmark::kMicrosecond);

// The editor's grid: 17 lines each way through a line array.
void DrawGridLines(benchmark::State& state)
{
    Frame frame;
    const rgb_color grey = make_color(108, 108, 108);
    for (auto _ : state) {
        frame.view->BeginLineArray(34);
        for (int i = 0; i <= 16; i++) {
            frame.view->AddLine(BPoint(8 * i, 0), BPoint(8 * i, 128), grey);
            frame.view->AddLine(BPoint(0, 8 * i), BPoint(128, 8 * i), grey);
        }
        frame.view->EndLineArray();
    }
}
BENCHMARK(DrawGridLines)->Unit(benchmark::kMicrosecond);

// A page of a document's list: 30 rows of preview, band and name.
void DrawListPage(benchmark::State& state)
{
    Frame frame;
    std::vector<std::unique_ptr<CursorListItem>> items;
    unsigned char record[CursorListItem::kRecordSize] = {};
    for (int i = 0; i < 30; i++) {
        snprintf(reinterpret_cast<char*>(record), CursorListItem::kNameSize, "Cursor%d", i);
        memcpy(record + CursorListItem::kNameSize, i % 2 ? Spinwheel0.Data() : PencilCursor.Data(),
               68);
        items.emplace_back(new CursorListItem(record, sizeof(record)));
    }
    items[3]->Select();
    for (auto _ : state) {
        float top = 0;
        for (auto& item : items) {
            item->DrawItem(frame.view, BRect(0, top, 250, top + 17), true);
            top += 18;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 30);
}
BENCHMARK(DrawListPage)->Unit(benchmark::kMicrosecond);

} // namespace
