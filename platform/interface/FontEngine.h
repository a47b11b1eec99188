// The faces, sizes and cached glyph images behind BFont and render_text, shared by every thread.
#pragma once

#include <mutex>

#include "platform/interface/BFont.h"
#include "platform/support/SupportDefs.h"

// Reads and builds BFont values for the engine; BFont keeps its face and size private.
class FontAccess
{
public:
    static constexpr BFont Make(int32 face, float size) { return BFont(face, size); }
    static int32 Face(const BFont& font) { return font.fFace; }
    static float Size(const BFont& font) { return font.fSize; }
    static void SetFace(BFont& font, int32 face) { font.fFace = face; }
};

// One engine serves the whole program. Faces are numbered in the order they are first found and
// keep their number for the life of the program; the first three are reserved for the system
// fonts and are looked up through fontconfig (or taken from its answers of an earlier run) the
// first time any face is measured or drawn.
// Glyph images are rendered once per face, size and glyph, and are never freed, so a pointer to
// one stays valid without the lock.
class FontEngine
{
public:
    enum : int32
    {
        kPlainFace = 0,
        kBoldFace = 1,
        kFixedFace = 2,
    };

    // A rendered glyph: coverage is width x height bytes, row after row; its top left pixel lies
    // left pixels right of the pen and top pixels above the baseline.
    struct Glyph
    {
        int32 advance;
        int32 left;
        int32 top;
        int32 width;
        int32 height;
        const uint8* coverage;
    };

    static FontEngine& Default();

    // Looks the system faces up now instead of at the first measure or draw, so that a thread
    // started early can take the cost of fontconfig off the first frame.
    void Prepare();
    // Whether fontconfig's configuration was read: not while every face asked for was among the
    // answers kept from an earlier run (see FontMatchCache).
    bool ConfigurationRead();

    // The number of the face with exactly this family and style (a null style takes the
    // family's regular face), or -1 when the system has none.
    int32 FindFace(const char* family, const char* style);
    // Empty names for a face that could not be found.
    void GetFamilyAndStyle(int32 face, font_family* family, font_style* style);
    void GetHeight(int32 face, float size, font_height* height);
    float StringWidth(int32 face, float size, const char* text, int32 length);

    // Decodes text from *offset up to length bytes (or a NUL) into at most count glyphs and
    // moves *offset past what it took. Returns how many glyphs it filled in.
    int32 GetGlyphs(int32 face, float size, const char* text, int32 length, int32* offset,
                    const Glyph** glyphs, int32 count);

private:
    struct State;
    struct Face;
    struct Strike;

    FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    void EnsureStarted();
    void EnsureConfiguration();
    bool LoadMatches();
    void SaveMatches();
    static void ReleaseConfiguration();
    void ResolveSystemFaces();
    bool OpensInFreeType(Face& face);
    void FallBackWithoutFontconfig();
    int32 AddFace(const char* file, int index, const char* family, const char* style);
    Strike* StrikeFor(int32 face, float size);
    const Glyph* GlyphFor(Strike* strike, uint32 code);

    std::mutex fLock;
    State* fState;
};
