// Text drawing: the cached glyphs of the engine blended one by one along the baseline.
#include "platform/interface/TextRenderer.h"

#include <atomic>
#include <cmath>

#include "platform/interface/FontEngine.h"

namespace {

// Glyphs are fetched under the engine's lock in batches and blended after it is released, so
// threads drawing text hold the lock only while looking glyphs up.
const int32 kBatch = 64;

// Far enough out that nothing is visible, near enough that pixel arithmetic cannot overflow.
const int64 kFarAway = int64(1) << 30;

std::atomic<TextDrawnObserver> gObserver{nullptr};

int64 whole_pixel(float value)
{
    if (!(value > -float(kFarAway)))
        return -kFarAway;
    if (value > float(kFarAway))
        return kFarAway;
    return int64(std::floor(value + 0.5f));
}

} // namespace

void set_text_drawn_observer(TextDrawnObserver observer)
{
    gObserver.store(observer);
}

float render_text(Painter& painter, const BFont& font, const char* text, int32 length, float x,
                  float y, const rgb_color& color)
{
    if (text == nullptr || length <= 0)
        return 0.0f;
    FontEngine& engine = FontEngine::Default();
    const int32 face = FontAccess::Face(font);
    const float size = FontAccess::Size(font);
    const int32 scale = painter.Scale();
    const int64 originX = whole_pixel(x) * scale;
    const int64 baseline = whole_pixel(y) * scale;
    const FontEngine::Glyph* glyphs[kBatch];
    // At a scale above 1 the shapes come from the scaled size and the places from the font's
    // own advances, so the text keeps the width that layout measured.
    const FontEngine::Glyph* shapes[kBatch];
    int64 advance = 0;
    int32 offset = 0;
    int32 shapeOffset = 0;
    const TextDrawnObserver observer = gObserver.load();
    clipping_rect covered = {0, 0, -1, -1};
    for (;;) {
        const int32 count = engine.GetGlyphs(face, size, text, length, &offset, glyphs, kBatch);
        if (count == 0)
            break;
        if (scale != 1 && engine.GetGlyphs(face, size * float(scale), text, length, &shapeOffset,
                                           shapes, kBatch) != count) {
            break;
        }
        for (int32 i = 0; i < count; i++) {
            const FontEngine::Glyph& glyph = scale == 1 ? *glyphs[i] : *shapes[i];
            const int64 left = originX + advance * scale + glyph.left;
            const int64 top = baseline - glyph.top;
            if (glyph.coverage != nullptr && left > -kFarAway && left < kFarAway &&
                top > -kFarAway && top < kFarAway) {
                painter.BlendPixels(int32(left), int32(top), glyph.coverage, glyph.width,
                                    glyph.height, glyph.width, color);
                if (observer != nullptr) {
                    covered = union_of(covered, clipping_rect{int32(left), int32(top),
                                                              int32(left + glyph.width - 1),
                                                              int32(top + glyph.height - 1)});
                }
            }
            advance += glyphs[i]->advance;
        }
    }
    if (observer != nullptr && is_valid(covered))
        observer(text, length, covered, scale);
    return float(advance);
}
