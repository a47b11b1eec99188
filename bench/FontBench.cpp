// Measuring and drawing text once the glyphs are cached, per character, beside a raw strlen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/interface/BFont.h"
#include "platform/interface/Painter.h"
#include "platform/interface/TextRenderer.h"

namespace {

const char kText[] = "Cursor1 HAND Spinwheel135 0x7f";
// Leaves out the terminating zero that sizeof counts: 31 bytes, 30 characters.
const int32 kLength = int32(sizeof(kText) - 1);

void BM_StringWidthCached(benchmark::State& state)
{
    const BFont font(be_plain_font);
    // Measures once before the loop, so the timed calls find the glyphs already cached.
    font.StringWidth(kText);
    for (auto _ : state)
        benchmark::DoNotOptimize(font.StringWidth(kText, kLength));
    state.SetItemsProcessed(state.iterations() * kLength);
}
BENCHMARK(BM_StringWidthCached);

void BM_RenderTextCached(benchmark::State& state)
{
    // The pixels are not cleared between passes: the text is drawn over itself in the same place,
    // so the loop holds nothing but drawing.
    std::vector<uint32> pixels(300 * 20, 0xFFFFFFFF);
    const PixelBuffer buffer = {pixels.data(), 300, 20, 300};
    Painter painter(buffer);
    const rgb_color black = {0, 0, 0, 255};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            render_text(painter, *be_plain_font, kText, kLength, 2, 14, black));
    state.SetItemsProcessed(state.iterations() * kLength);
}
BENCHMARK(BM_RenderTextCached);

// The anchor: touching each byte of the text once.
void BM_StrlenAnchor(benchmark::State& state)
{
    // The volatile pointer is read again on each pass, which keeps the compiler from replacing
    // strlen of a known text with the constant 30.
    const char* volatile text = kText;
    for (auto _ : state)
        benchmark::DoNotOptimize(strlen(text));
    state.SetItemsProcessed(state.iterations() * kLength);
}
BENCHMARK(BM_StrlenAnchor);

} // namespace
