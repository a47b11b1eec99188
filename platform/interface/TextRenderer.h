// Text drawing for views: the glyphs of a font, rendered and cached, blended into a painter.
#pragma once

#include "platform/interface/BFont.h"
#include "platform/interface/Painter.h"
#include "platform/support/rgb_color.h"

// Draws length bytes of UTF-8 text with the left end of its baseline at (x, y), in the painter's
// drawing units, anti-aliased in color over what is there. Returns the advance, which is exactly
// font.StringWidth(text, length). At a painter's scale s the glyphs are rendered at s times the
// font's size, sharp, each placed s times as far along as at scale 1, so that text measured at
// scale 1 lies where it was measured.
float render_text(Painter& painter, const BFont& font, const char* text, int32 length, float x,
                  float y, const rgb_color& color);

// For tests that compare what is drawn at two scales, text aside: called, in the drawing
// thread, with the text and the rectangle of the buffer's pixels around its glyphs (before the
// clip) at the painter's scale, for each text drawn; never while null (at first).
typedef void (*TextDrawnObserver)(const char* text, int32 length, const clipping_rect& pixels,
                                  int32 scale);
void set_text_drawn_observer(TextDrawnObserver observer);
