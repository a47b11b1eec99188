// A list view in a bitmap: drawing a page of rows, scrolling by a page and drawing it, and
// finding the row under a point, for a short and a very long list. The long list's figures
// stay those of the short one: only the rows concerned are touched.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/interface/BBitmap.h"
#include "platform/interface/BListView.h"
#include "platform/interface/BStringItem.h"

namespace {

const float kPage = 400;

// A locked bitmap holding a 200 x 400 list of count named rows of height 16.
struct ListFrame
{
    explicit ListFrame(int64_t count)
        : bitmap(BRect(0, 0, 199, kPage - 1), B_RGB32, true),
          list(new BListView(BRect(0, 0, 199, kPage - 1), "list"))
    {
        bitmap.Lock();
        bitmap.AddChild(list);
        items.reserve(size_t(count));
        for (int64_t i = 0; i < count; i++) {
            // Names of one length, so both lists draw the same amount of text.
            char name[32];
            snprintf(name, sizeof(name), "Cursor %06d", int(i));
            items.emplace_back(new BStringItem(name));
            list->AddItem(items.back().get());
            items.back()->SetHeight(16);
        }
        list->Select(int32(count / 2));
        // The first drawing takes in the heights set after adding, as in a window.
        list->Draw(list->Bounds());
        height = list->ItemFrame(int32(count - 1)).bottom + 1;
    }
    ~ListFrame()
    {
        list->MakeEmpty();
        bitmap.Unlock();
    }

    BBitmap bitmap;
    BListView* list;
    std::vector<std::unique_ptr<BStringItem>> items;
    float height;
};

void DrawPage(benchmark::State& state)
{
    ListFrame frame(state.range(0));
    frame.list->ScrollTo(0, frame.height / 2);
    for (auto _ : state)
        frame.list->Draw(frame.list->Bounds());
}
BENCHMARK(DrawPage)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void ScrollPageAndDraw(benchmark::State& state)
{
    ListFrame frame(state.range(0));
    float top = 0;
    for (auto _ : state) {
        top += kPage;
        if (top + kPage > frame.height)
            top = 0;
        frame.list->ScrollTo(0, top);
        frame.list->Draw(frame.list->Bounds());
    }
}
BENCHMARK(ScrollPageAndDraw)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void IndexOfPoint(benchmark::State& state)
{
    ListFrame frame(state.range(0));
    // Points spread over the whole list, a prime stride apart.
    float y = 0;
    int64_t found = 0;
    for (auto _ : state) {
        y += 7919;
        if (y >= frame.height)
            y -= frame.height;
        found += frame.list->IndexOf(BPoint(10, y));
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(IndexOfPoint)->Arg(100)->Arg(100000);

} // namespace
