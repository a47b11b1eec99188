// Fonts: a face number and a size; the engine holds everything else.
#include "platform/interface/BFont.h"

#include <cstring>

#include "platform/interface/FontEngine.h"

namespace {

// Built from constants, so the system fonts can be used from any static initialiser.
constexpr BFont kPlainFont = FontAccess::Make(FontEngine::kPlainFace, 12.0f);
constexpr BFont kBoldFont = FontAccess::Make(FontEngine::kBoldFace, 12.0f);
constexpr BFont kFixedFont = FontAccess::Make(FontEngine::kFixedFace, 12.0f);

const float kMinimumSize = 1.0f;
const float kMaximumSize = 1000.0f;

} // namespace

const BFont* be_plain_font = &kPlainFont;
const BFont* be_bold_font = &kBoldFont;
const BFont* be_fixed_font = &kFixedFont;

BFont::BFont() : fFace(kPlainFont.fFace), fSize(kPlainFont.fSize) {}

BFont::BFont(const BFont& font) : fFace(font.fFace), fSize(font.fSize) {}

BFont::BFont(const BFont* font) : BFont(font != nullptr ? *font : kPlainFont) {}

BFont& BFont::operator=(const BFont& font)
{
    fFace = font.fFace;
    fSize = font.fSize;
    return *this;
}

status_t BFont::SetFamilyAndStyle(const char* family, const char* style)
{
    // Without a family the style is looked up in the font's own family.
    font_family current;
    if (family == nullptr) {
        FontEngine::Default().GetFamilyAndStyle(fFace, &current, nullptr);
        family = current;
    }
    const int32 face = FontEngine::Default().FindFace(family, style);
    if (face < 0)
        return B_NAME_NOT_FOUND;
    fFace = face;
    return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
    FontEngine::Default().GetFamilyAndStyle(fFace, family, style);
}

void BFont::SetSize(float size)
{
    // Written so that a NaN takes the smallest size.
    if (!(size >= kMinimumSize))
        size = kMinimumSize;
    else if (size > kMaximumSize)
        size = kMaximumSize;
    fSize = size;
}

float BFont::Size() const
{
    return fSize;
}

float BFont::StringWidth(const char* text) const
{
    if (text == nullptr)
        return 0.0f;
    const size_t length = strlen(text);
    return StringWidth(text, length > size_t(INT32_MAX) ? INT32_MAX : int32(length));
}

float BFont::StringWidth(const char* text, int32 length) const
{
    return FontEngine::Default().StringWidth(fFace, fSize, text, length);
}

void BFont::GetHeight(font_height* height) const
{
    FontEngine::Default().GetHeight(fFace, fSize, height);
}

bool BFont::operator==(const BFont& font) const
{
    return fFace == font.fFace && fSize == font.fSize;
}
