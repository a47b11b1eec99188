// The font engine: faces found with fontconfig (its answers kept between runs), rendered by
// FreeType, glyphs cached per size.
#include "platform/interface/FontEngine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/interface/FallbackFont.h"
#include "platform/interface/FontMatchCache.h"
#include "platform/storage/FindDirectory.h"
#include "platform/support/AppIdentity.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

namespace {

// Light hinting fits the outlines to the pixel grid vertically only, which keeps stems crisp at
// desktop sizes without distorting the shapes; advances are then rounded to whole pixels so a
// string is as wide as the glyphs it places.
const FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;
const FT_Render_Mode kRenderMode = FT_RENDER_MODE_LIGHT;

const uint32 kReplacement = 0xFFFD;

// Decodes one character of UTF-8 at text[*offset], with length bytes in all. A byte that does
// not begin a well-formed sequence (overlong, a surrogate, beyond U+10FFFF, or cut short) is
// taken alone, or with the valid start of the sequence it begins, and stands for U+FFFD.
uint32 decode_utf8(const uint8* text, int32 length, int32* offset)
{
    const int32 start = *offset;
    const uint8 lead = text[start];
    if (lead < 0x80) {
        *offset = start + 1;
        return lead;
    }
    int32 count;
    uint32 code;
    uint8 low = 0x80;
    uint8 high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        *offset = start + 1;
        return kReplacement;
    }
    int32 next = start + 1;
    for (int32 i = 0; i < count; i++, next++) {
        // Only the first continuation byte has a narrowed range.
        const uint8 lowest = i == 0 ? low : 0x80;
        const uint8 highest = i == 0 ? high : 0xBF;
        if (next >= length || text[next] < lowest || text[next] > highest) {
            *offset = next;
            return kReplacement;
        }
        code = (code << 6) | (text[next] & 0x3F);
    }
    *offset = next;
    return code;
}

int32 pixels_up(FT_Pos value)
{
    return int32((value + 63) >> 6);
}

bool has_string(FcPattern* pattern, const char* object, const char* wanted)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; i++) {
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(wanted)) == 0)
            return true;
    }
    return false;
}

std::string first_string(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

void copy_name(char* target, size_t capacity, const std::string& name)
{
    const size_t length = name.size() < capacity ? name.size() : capacity;
    memcpy(target, name.data(), length);
    target[length] = '\0';
}

} // namespace

struct FontEngine::Face
{
    std::string file;
    int index = 0;
    std::string family;
    std::string style;
    FT_Face ftFace = nullptr;
    bool openFailed = false;
};

// One face at one size. Glyphs are looked up by character, the first 128 through a table;
// characters that share a glyph (every missing one shares glyph 0) share its image.
struct FontEngine::Strike
{
    FT_Face ftFace = nullptr;
    FT_Size ftSize = nullptr;
    int32 ascent = 0;
    int32 descent = 0;
    int32 leading = 0;
    const Glyph* ascii[128] = {};
    std::unordered_map<uint32, const Glyph*> byCode;
    std::unordered_map<uint32, const Glyph*> byIndex;
    std::vector<std::unique_ptr<Glyph>> glyphs;
    std::vector<std::unique_ptr<uint8[]>> images;
};

struct FontEngine::State
{
    bool started = false;
    // Fontconfig's configuration is read only when an answer is not kept (FontMatchCache).
    bool configRead = false;
    // The system faces are files found without fontconfig, which found none: such answers are
    // not kept, so that every start says so until fontconfig is mended.
    bool fallback = false;
    FcConfig* config = nullptr;
    std::string cachePath;
    FT_Library library = nullptr;
    std::vector<std::unique_ptr<Face>> faces;
    std::unordered_map<uint64, std::unique_ptr<Strike>> strikes;
    // The face that each family and style asked for was found to be (-1 for none): every
    // menu and view that sets a font asks again, and fontconfig's answer takes long to give.
    std::unordered_map<std::string, int32> found;
    // Text is mostly measured and drawn again and again in the same font.
    uint64 lastKey = ~uint64(0);
    Strike* lastStrike = nullptr;
};

namespace {

// A glyph for a face that has none to give: no ink, no advance.
const FontEngine::Glyph kEmptyGlyph = {0, 0, 0, 0, 0, nullptr};

} // namespace

FontEngine& FontEngine::Default()
{
    // Never destroyed: threads may still draw while the program exits.
    static FontEngine* engine = new FontEngine();
    return *engine;
}

FontEngine::FontEngine() : fState(new State())
{
    for (int32 i = 0; i <= kFixedFace; i++)
        fState->faces.emplace_back(new Face());
}

void FontEngine::Prepare()
{
    std::lock_guard<std::mutex> lock(fLock);
    EnsureStarted();
}

void FontEngine::EnsureStarted()
{
    if (fState->started)
        return;
    fState->started = true;
    if (FT_Init_FreeType(&fState->library) != 0)
        fState->library = nullptr;
    BPath cache;
    if (find_directory(B_USER_CACHE_DIRECTORY, &cache, true) == B_OK)
        fState->cachePath =
            std::string(cache.Path()) + "/" + app_identity().folder + "/font-matches";
    if (LoadMatches())
        return;
    EnsureConfiguration();
    ResolveSystemFaces();
    SaveMatches();
}

void FontEngine::EnsureConfiguration()
{
    if (fState->configRead)
        return;
    fState->configRead = true;
    fState->config = FcInitLoadConfigAndFonts();
    if (fState->config != nullptr)
        atexit(&FontEngine::ReleaseConfiguration);
}

bool FontEngine::ConfigurationRead()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fState->configRead;
}

namespace {

// What the kept answers are kept under: the system faces by number, the others by what
// FindFace was asked.
const char kSystemKey[] = "system ";

// Kept answers are another program's when the faces asked for change: raise the second number
// whenever ResolveSystemFaces or match_face asks differently.
std::string version_text()
{
    return "fontconfig " + std::to_string(FcGetVersion()) + ", faces 1";
}

void add_all(std::vector<std::string>& paths, FcStrList* list)
{
    if (list == nullptr)
        return;
    while (FcChar8* path = FcStrListNext(list))
        paths.push_back(reinterpret_cast<const char*>(path));
    FcStrListDone(list);
}

} // namespace

bool FontEngine::LoadMatches()
{
    FontMatchCache::Contents kept;
    if (fState->cachePath.empty() ||
        !FontMatchCache::Load(fState->cachePath, version_text(), &kept))
        return false;
    for (const auto& entry : kept.matches) {
        const FontMatchCache::Match& match = entry.second;
        const std::string& key = entry.first;
        if (key.compare(0, sizeof(kSystemKey) - 1, kSystemKey) == 0) {
            const int number = atoi(key.c_str() + sizeof(kSystemKey) - 1);
            if (number < 0 || number > kFixedFace)
                continue;
            Face& face = *fState->faces[size_t(number)];
            face.file = match.file;
            face.index = match.index;
            face.family = match.family;
            face.style = match.style;
        } else {
            fState->found[key] =
                AddFace(match.file.c_str(), match.index, match.family.c_str(), match.style.c_str());
        }
    }
    return true;
}

void FontEngine::SaveMatches()
{
    if (fState->cachePath.empty() || fState->config == nullptr || fState->fallback)
        return;
    FontMatchCache::Contents kept;
    kept.version = version_text();
    add_all(kept.watched, FcConfigGetConfigFiles(fState->config));
    add_all(kept.watched, FcConfigGetConfigDirs(fState->config));
    add_all(kept.watched, FcConfigGetFontDirs(fState->config));
    add_all(kept.watched, FcConfigGetCacheDirs(fState->config));
    auto keep = [&kept](const std::string& key, const Face& face) {
        if (face.file.empty())
            return;
        kept.watched.push_back(face.file);
        kept.matches.emplace_back(
            key, FontMatchCache::Match{face.file, face.index, face.family, face.style});
    };
    for (int32 i = 0; i <= kFixedFace; i++)
        keep(kSystemKey + std::to_string(i), *fState->faces[size_t(i)]);
    for (const auto& entry : fState->found) {
        if (entry.second >= 0)
            keep(entry.first, *fState->faces[size_t(entry.second)]);
    }
    FontMatchCache::Save(fState->cachePath, kept);
}

void FontEngine::ReleaseConfiguration()
{
    // Fontconfig holds memory that only destroying its configuration frees. When another thread
    // is inside the engine as the program exits, the configuration is left to it; after this,
    // faces that were not found before are not found.
    FontEngine& engine = Default();
    std::unique_lock<std::mutex> lock(engine.fLock, std::try_to_lock);
    if (!lock.owns_lock() || engine.fState->config == nullptr)
        return;
    FcConfigDestroy(engine.fState->config);
    engine.fState->config = nullptr;
}

namespace {

// The best match of the system for family (with style, or with weight and a roman slant), or
// null. An exact match must name the family (and style) asked for; otherwise any face will do.
FcPattern* match_face(FcConfig* config, const char* family, const char* style, int weight,
                      bool exact)
{
    if (config == nullptr)
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (style != nullptr) {
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    } else {
        FcPatternAddInteger(pattern, FC_WEIGHT, weight);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return nullptr;
    FcChar8* file = nullptr;
    bool usable = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (usable && exact) {
        usable = has_string(match, FC_FAMILY, family) &&
                 (style == nullptr || has_string(match, FC_STYLE, style));
    }
    if (!usable) {
        FcPatternDestroy(match);
        return nullptr;
    }
    return match;
}

void fill_face(FcPattern* match, const char* family, std::string* file, int* index,
               std::string* familyName, std::string* styleName)
{
    *file = first_string(match, FC_FILE);
    *index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, index);
    *familyName = family != nullptr ? family : first_string(match, FC_FAMILY);
    *styleName = first_string(match, FC_STYLE);
}

} // namespace

void FontEngine::ResolveSystemFaces()
{
    struct Wanted
    {
        int32 face;
        const char* family;
        int weight;
        const char* fallback;
    };
    const Wanted wanted[] = {
        {kPlainFace, "DejaVu Sans", FC_WEIGHT_REGULAR, "sans-serif"},
        {kBoldFace, nullptr, FC_WEIGHT_BOLD, "sans-serif"},
        {kFixedFace, "DejaVu Sans Mono", FC_WEIGHT_REGULAR, "monospace"},
    };
    for (const Wanted& entry : wanted) {
        // The bold face belongs to whatever family the plain face turned out to be.
        std::string family = entry.family != nullptr ? entry.family : fState->faces[0]->family;
        FcPattern* match = nullptr;
        if (!family.empty())
            match = match_face(fState->config, family.c_str(), nullptr, entry.weight, true);
        if (match == nullptr) {
            match = match_face(fState->config, entry.fallback, nullptr, entry.weight, false);
            family.clear();
        }
        if (match == nullptr)
            continue;
        Face& face = *fState->faces[entry.face];
        fill_face(match, family.empty() ? nullptr : family.c_str(), &face.file, &face.index,
                  &face.family, &face.style);
        FcPatternDestroy(match);
    }
    FallBackWithoutFontconfig();
}

bool FontEngine::OpensInFreeType(Face& face)
{
    if (face.ftFace == nullptr && !face.openFailed) {
        face.openFailed =
            fState->library == nullptr || face.file.empty() ||
            FT_New_Face(fState->library, face.file.c_str(), face.index, &face.ftFace) != 0;
        if (face.openFailed)
            face.ftFace = nullptr;
    }
    return face.ftFace != nullptr;
}

namespace {

// What fontconfig answered for the plain face, in words for the user.
std::string describe_answer(FcConfig* config, const std::string& file)
{
    if (config == nullptr)
        return "fontconfig could not read its configuration";
    std::string answer = file.empty()
                             ? "fontconfig answered no font file for \"DejaVu Sans\" "
                               "or \"sans-serif\""
                             : "fontconfig answered \"" + file + "\", which FreeType cannot open";
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    answer += ", knowing " + std::to_string(fonts != nullptr ? fonts->nfont : 0) + " fonts";
    const char* named = getenv("FONTCONFIG_FILE");
    if (named != nullptr && named[0] != '\0')
        answer += std::string(" with FONTCONFIG_FILE=") + named;
    return answer;
}

} // namespace

void FontEngine::FallBackWithoutFontconfig()
{
    Face& plain = *fState->faces[kPlainFace];
    if (OpensInFreeType(plain))
        return;
    const std::string answer = describe_answer(fState->config, plain.file);
    // Any face beats none: without one every window shows no text at all, alerts included.
    std::string chosen;
    std::string family;
    std::string style;
    const std::vector<std::string> folders = usual_font_folders();
    for (const std::string& file : fallback_font_files(folders)) {
        Face candidate;
        candidate.file = file;
        if (OpensInFreeType(candidate)) {
            chosen = file;
            family = candidate.ftFace->family_name != nullptr ? candidate.ftFace->family_name : "";
            style = candidate.ftFace->style_name != nullptr ? candidate.ftFace->style_name : "";
            FT_Done_Face(candidate.ftFace);
            break;
        }
    }
    if (chosen.empty()) {
        std::string searched;
        for (const std::string& folder : folders)
            searched += (searched.empty() ? "" : ", ") + folder;
        fprintf(stderr,
                "%s: warning: no font to show text with: %s, and none was found in %s either.\n",
                program_invocation_short_name, answer.c_str(), searched.c_str());
        return;
    }
    fprintf(stderr, "%s: warning: %s; text is shown in %s instead.\n",
            program_invocation_short_name, answer.c_str(), chosen.c_str());
    fState->fallback = true;
    for (int32 i = 0; i <= kFixedFace; i++) {
        Face& face = *fState->faces[size_t(i)];
        if (OpensInFreeType(face))
            continue;
        face.file = chosen;
        face.index = 0;
        face.family = family;
        face.style = style;
        face.openFailed = false;
    }
}

int32 FontEngine::AddFace(const char* file, int index, const char* family, const char* style)
{
    for (size_t i = 0; i < fState->faces.size(); i++) {
        const Face& face = *fState->faces[i];
        if (face.index == index && face.file == file)
            return int32(i);
    }
    std::unique_ptr<Face> face(new Face());
    face->file = file;
    face->index = index;
    face->family = family;
    face->style = style;
    fState->faces.push_back(std::move(face));
    return int32(fState->faces.size() - 1);
}

int32 FontEngine::FindFace(const char* family, const char* style)
{
    if (family == nullptr || family[0] == '\0')
        return -1;
    std::lock_guard<std::mutex> lock(fLock);
    EnsureStarted();
    // A null style (any) and an empty one are asked for differently.
    std::string key = family;
    key += style != nullptr ? '\1' : '\0';
    if (style != nullptr)
        key += style;
    auto known = fState->found.find(key);
    if (known != fState->found.end())
        return known->second;
    EnsureConfiguration();
    int32 face = -1;
    if (FcPattern* match = match_face(fState->config, family, style, FC_WEIGHT_REGULAR, true)) {
        std::string file;
        int index = 0;
        std::string familyName;
        std::string styleName;
        fill_face(match, family, &file, &index, &familyName, &styleName);
        FcPatternDestroy(match);
        face = AddFace(file.c_str(), index, familyName.c_str(), styleName.c_str());
    }
    fState->found.emplace(std::move(key), face);
    // A face that was found is kept for the next start; one that was not is asked for again.
    if (face >= 0)
        SaveMatches();
    return face;
}

void FontEngine::GetFamilyAndStyle(int32 face, font_family* family, font_style* style)
{
    std::lock_guard<std::mutex> lock(fLock);
    EnsureStarted();
    const bool known = face >= 0 && size_t(face) < fState->faces.size();
    if (family != nullptr)
        copy_name(*family, B_FONT_FAMILY_LENGTH, known ? fState->faces[face]->family : "");
    if (style != nullptr)
        copy_name(*style, B_FONT_STYLE_LENGTH, known ? fState->faces[face]->style : "");
}

FontEngine::Strike* FontEngine::StrikeFor(int32 faceNumber, float size)
{
    const uint32 size64 = uint32(std::lround(size * 64.0f));
    const uint64 key = (uint64(uint32(faceNumber)) << 32) | size64;
    if (key == fState->lastKey)
        return fState->lastStrike;
    EnsureStarted();
    std::unique_ptr<Strike>& slot = fState->strikes[key];
    if (slot == nullptr) {
        slot.reset(new Strike());
        Strike& strike = *slot;
        Face* face = nullptr;
        if (faceNumber >= 0 && size_t(faceNumber) < fState->faces.size())
            face = fState->faces[faceNumber].get();
        if (face != nullptr && face->ftFace == nullptr && !face->openFailed) {
            face->openFailed =
                fState->library == nullptr || face->file.empty() ||
                FT_New_Face(fState->library, face->file.c_str(), face->index, &face->ftFace) != 0;
            if (face->openFailed)
                face->ftFace = nullptr;
        }
        if (face != nullptr && face->ftFace != nullptr &&
            FT_New_Size(face->ftFace, &strike.ftSize) == 0) {
            FT_Activate_Size(strike.ftSize);
            if (FT_Set_Char_Size(face->ftFace, 0, FT_F26Dot6(size64), 72, 72) != 0 &&
                (face->ftFace->face_flags & FT_FACE_FLAG_FIXED_SIZES) != 0) {
                // A face of bitmaps only comes in the sizes it has.
                FT_Select_Size(face->ftFace, 0);
            }
            strike.ftFace = face->ftFace;
            const FT_Size_Metrics& metrics = strike.ftSize->metrics;
            strike.ascent = pixels_up(metrics.ascender);
            strike.descent = pixels_up(-metrics.descender);
            const FT_Pos gap = metrics.height - (metrics.ascender - metrics.descender);
            strike.leading = gap > 0 ? int32((gap + 32) >> 6) : 0;
        } else {
            // Without a face nothing is drawn, but lines still need room.
            strike.ascent = int32(std::ceil(size * 0.8f));
            strike.descent = int32(std::ceil(size * 0.2f));
        }
    }
    fState->lastKey = key;
    fState->lastStrike = slot.get();
    return slot.get();
}

const FontEngine::Glyph* FontEngine::GlyphFor(Strike* strike, uint32 code)
{
    if (code < 128) {
        if (strike->ascii[code] != nullptr)
            return strike->ascii[code];
    } else {
        auto found = strike->byCode.find(code);
        if (found != strike->byCode.end())
            return found->second;
    }
    const Glyph* glyph = &kEmptyGlyph;
    if (strike->ftFace != nullptr) {
        FT_Face face = strike->ftFace;
        FT_UInt index = FT_Get_Char_Index(face, code);
        auto known = strike->byIndex.find(index);
        if (known != strike->byIndex.end()) {
            glyph = known->second;
        } else {
            FT_Activate_Size(strike->ftSize);
            bool loaded = FT_Load_Glyph(face, index, kLoadFlags) == 0;
            if (!loaded && index != 0) {
                index = 0;
                loaded = FT_Load_Glyph(face, index, kLoadFlags) == 0;
            }
            FT_GlyphSlot slot = face->glyph;
            if (loaded && slot->format != FT_GLYPH_FORMAT_BITMAP)
                loaded = FT_Render_Glyph(slot, kRenderMode) == 0;
            if (loaded) {
                std::unique_ptr<Glyph> made(new Glyph(kEmptyGlyph));
                made->advance = int32((slot->advance.x + 32) >> 6);
                const FT_Bitmap& bitmap = slot->bitmap;
                const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
                const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
                if ((gray || mono) && bitmap.width > 0 && bitmap.rows > 0) {
                    const int32 width = int32(bitmap.width);
                    const int32 height = int32(bitmap.rows);
                    std::unique_ptr<uint8[]> image(new uint8[size_t(width) * height]);
                    const int grays = bitmap.num_grays > 1 ? bitmap.num_grays : 256;
                    for (int32 row = 0; row < height; row++) {
                        const uint8* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
                        uint8* target = image.get() + size_t(row) * width;
                        for (int32 column = 0; column < width; column++) {
                            if (mono) {
                                const bool set = (source[column >> 3] >> (7 - (column & 7))) & 1;
                                target[column] = set ? 255 : 0;
                            } else if (grays == 256) {
                                target[column] = source[column];
                            } else {
                                target[column] = uint8(source[column] * 255 / (grays - 1));
                            }
                        }
                    }
                    made->left = slot->bitmap_left;
                    made->top = slot->bitmap_top;
                    made->width = width;
                    made->height = height;
                    made->coverage = image.get();
                    strike->images.push_back(std::move(image));
                }
                glyph = made.get();
                strike->glyphs.push_back(std::move(made));
            }
            strike->byIndex[index] = glyph;
        }
    }
    if (code < 128)
        strike->ascii[code] = glyph;
    else
        strike->byCode[code] = glyph;
    return glyph;
}

void FontEngine::GetHeight(int32 face, float size, font_height* height)
{
    if (height == nullptr)
        return;
    std::lock_guard<std::mutex> lock(fLock);
    const Strike* strike = StrikeFor(face, size);
    height->ascent = float(strike->ascent);
    height->descent = float(strike->descent);
    height->leading = float(strike->leading);
}

float FontEngine::StringWidth(int32 face, float size, const char* text, int32 length)
{
    if (text == nullptr || length <= 0)
        return 0.0f;
    const uint8* bytes = reinterpret_cast<const uint8*>(text);
    std::lock_guard<std::mutex> lock(fLock);
    Strike* strike = StrikeFor(face, size);
    int64 width = 0;
    int32 offset = 0;
    while (offset < length && bytes[offset] != 0)
        width += GlyphFor(strike, decode_utf8(bytes, length, &offset))->advance;
    return float(width);
}

int32 FontEngine::GetGlyphs(int32 face, float size, const char* text, int32 length, int32* offset,
                            const Glyph** glyphs, int32 count)
{
    if (text == nullptr || length <= 0)
        return 0;
    const uint8* bytes = reinterpret_cast<const uint8*>(text);
    std::lock_guard<std::mutex> lock(fLock);
    Strike* strike = StrikeFor(face, size);
    int32 filled = 0;
    while (filled < count && *offset < length && bytes[*offset] != 0)
        glyphs[filled++] = GlyphFor(strike, decode_utf8(bytes, length, offset));
    return filled;
}
