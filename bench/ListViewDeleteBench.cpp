// Deleting a row near the top of a list view and drawing the list again, in a list of 1,000 and
// one of 1,000,000 rows, beside moving a million item pointers alone: a delete should cost what
// moving the pointers after the row costs, not a pass over every later row.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/interface/BBitmap.h"
#include "platform/interface/BListItem.h"
#include "platform/interface/BListView.h"
#include "platform/support/BList.h"

namespace {

const float kPage = 400;

// A row of a fixed height that fills its frame: what the list does around its items is measured,
// not their drawing.
class FilledItem : public BListItem
{
public:
    FilledItem() { SetHeight(16); }

    void DrawItem(BView* owner, BRect frame, bool) override { owner->FillRect(frame); }
};

// A locked bitmap holding a 200 x 400 list of count rows, drawn once.
struct DeleteFrame
{
    explicit DeleteFrame(int64_t count)
        : bitmap(BRect(0, 0, 199, kPage - 1), B_RGB32, true),
          list(new BListView(BRect(0, 0, 199, kPage - 1), "list"))
    {
        bitmap.Lock();
        bitmap.AddChild(list);
        items.reserve(size_t(count));
        BList rows{int32(count)};
        for (int64_t i = 0; i < count; i++) {
            items.emplace_back(new FilledItem);
            rows.AddItem(items.back().get());
        }
        list->AddSizedList(&rows, 0, 16);
        list->Draw(list->Bounds());
    }
    ~DeleteFrame()
    {
        list->MakeEmpty();
        bitmap.Unlock();
    }

    BBitmap bitmap;
    BListView* list;
    std::vector<std::unique_ptr<FilledItem>> items;
};

// One delete of the second row and the drawing that follows it; the row goes back in untimed
// (as a sized row, which the list does not read again), so that every delete meets the same
// list.
void DeleteNearTop(benchmark::State& state)
{
    DeleteFrame frame(state.range(0));
    for (auto _ : state) {
        BListItem* removed = frame.list->RemoveItem(int32(1));
        frame.list->Draw(frame.list->Bounds());
        state.PauseTiming();
        BList back;
        back.AddItem(removed);
        frame.list->AddSizedList(&back, 1, 16);
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteNearTop)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// What a delete at the top of a million rows cannot do without: moving the item pointers after
// it by one place.
void MovePointers(benchmark::State& state)
{
    std::vector<BListItem*> pointers(size_t(state.range(0)), nullptr);
    for (auto _ : state) {
        pointers.erase(pointers.begin() + 1);
        benchmark::DoNotOptimize(pointers.data());
        state.PauseTiming();
        pointers.insert(pointers.begin() + 1, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(MovePointers)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
