// Fonts: a face (family and style) at a size in pixels, with the measurements that text drawing
// uses. The faces come from the system through fontconfig and are rendered with FreeType.
#pragma once

#include <cstddef>

#include "platform/support/SupportDefs.h"

// Which attributes BView::SetFont takes from the font it is given.
enum : uint32
{
    B_FONT_FAMILY_AND_STYLE = 0x00000001,
    B_FONT_SIZE = 0x00000002,
    B_FONT_ALL = 0x000000FF,
};

const size_t B_FONT_FAMILY_LENGTH = 63;
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
const size_t B_FONT_STYLE_LENGTH = 63;
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Distances from the baseline in pixels: ascent above it, descent below it, leading the extra
// space between lines.
struct font_height
{
    float ascent;
    float descent;
    float leading;
};

class BFont
{
public:
    // A copy of be_plain_font.
    BFont();
    BFont(const BFont& font);
    BFont(const BFont* font);
    BFont& operator=(const BFont& font);

    // B_OK, or B_NAME_NOT_FOUND when the system has no such face (the font is then unchanged).
    status_t SetFamilyAndStyle(const char* family, const char* style);
    void GetFamilyAndStyle(font_family* family, font_style* style) const;

    // Sizes are in pixels; a size below 1 or above 1000 is brought within those bounds.
    void SetSize(float size);
    float Size() const;

    // The advance of the text (UTF-8), exactly the distance that BView::DrawString moves the pen.
    float StringWidth(const char* text) const;
    float StringWidth(const char* text, int32 length) const;
    void GetHeight(font_height* height) const;

    bool operator==(const BFont& font) const;
    bool operator!=(const BFont& font) const { return !(*this == font); }

private:
    friend class FontAccess;

    // The system fonts are built from constants, so they exist before any code runs.
    constexpr BFont(int32 face, float size) : fFace(face), fSize(size) {}

    int32 fFace;
    float fSize;
};

// The system's sans face (DejaVu Sans where installed), its bold face and its monospaced face,
// each at 12 pixels. Usable at any time: the faces are looked up when first measured or drawn.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
