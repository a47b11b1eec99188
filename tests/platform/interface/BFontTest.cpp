// Tests of BFont and render_text: the system faces, measuring, and what drawing leaves in pixels.
#include "platform/interface/BFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/interface/Painter.h"
#include "platform/interface/TextRenderer.h"

namespace {

// Ink compares whole 32-bit values with this, so a pixel whose top byte alone changed would count
// as ink too.
const uint32 kWhite = 0xFFFFFFFF;
const rgb_color kBlack = {0, 0, 0, 255};

// A white canvas that text is drawn on and whose ink is then measured.
struct Canvas
{
    static const int32 kWidth = 200;
    static const int32 kHeight = 60;

    std::vector<uint32> pixels;

    Canvas() : pixels(size_t(kWidth) * kHeight, kWhite) {}

    // The length is in bytes and is passed on unchecked, which lets tests hand null text or a
    // negative length straight to render_text. The result is the advance that render_text reports.
    // Each call adds to the pixels already there, so successive calls can build up one line.
    float Draw(const BFont& font, const char* text, int32 length, float x, float y)
    {
        const PixelBuffer buffer = {pixels.data(), kWidth, kHeight, kWidth};
        Painter painter(buffer);
        return render_text(painter, font, text, length, x, y, kBlack);
    }
    // The text must not be null here, because strlen reads it.
    float Draw(const BFont& font, const char* text, float x, float y)
    {
        return Draw(font, text, int32(strlen(text)), x, y);
    }

    // The smallest rectangle holding every pixel that is not white; left > right when none.
    void Ink(int32* left, int32* top, int32* right, int32* bottom) const
    {
        *left = kWidth;
        *top = kHeight;
        *right = -1;
        *bottom = -1;
        // The bounds start inverted, so the first inked pixel sets all four. On a blank canvas
        // they stay at left 200 and right -1, which callers can detect as left > right.
        for (int32 y = 0; y < kHeight; y++) {
            for (int32 x = 0; x < kWidth; x++) {
                if (pixels[size_t(y) * kWidth + x] == kWhite)
                    continue;
                *left = std::min(*left, x);
                *right = std::max(*right, x);
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
            }
        }
    }
};

// Works on a copy, so the shared system fonts keep their own size.
BFont font_at(const BFont* base, float size)
{
    BFont font(base);
    font.SetSize(size);
    return font;
}

TEST(BFontTest, SystemFontsResolveToTheirFaces)
{
    struct Case
    {
        const BFont* font;
        const char* family;
        const char* style;
    };
    const Case cases[] = {
        {be_plain_font, "DejaVu Sans", "Book"},
        {be_bold_font, "DejaVu Sans", "Bold"},
        {be_fixed_font, "DejaVu Sans Mono", "Book"},
    };
    for (const Case& c : cases) {
        font_family family;
        font_style style;
        c.font->GetFamilyAndStyle(&family, &style);
        EXPECT_STREQ(family, c.family);
        EXPECT_STREQ(style, c.style);
        EXPECT_EQ(c.font->Size(), 12.0f);
        EXPECT_GT(c.font->StringWidth("Cursor1"), 0.0f) << c.family << " " << c.style;
    }
    // The pointers are dereferenced, so this compares the fonts themselves and not their
    // addresses.
    EXPECT_NE(*be_plain_font, *be_bold_font);
    EXPECT_NE(*be_plain_font, *be_fixed_font);
    EXPECT_EQ(BFont(), *be_plain_font);
    // The cast picks the constructor that takes a pointer. A null base gives the plain font, just
    // as no argument does.
    EXPECT_EQ(BFont(static_cast<const BFont*>(nullptr)), *be_plain_font);
}

TEST(BFontTest, SetFamilyAndStyleNeedsAnExactFace)
{
    BFont font;
    font.SetSize(20);
    // The size of 20 set above has to survive each change of face, which is why the comparisons
    // use fonts of size 20.
    EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Bold"), B_OK);
    EXPECT_EQ(font, font_at(be_bold_font, 20));
    // Family and style are matched without regard to case.
    EXPECT_EQ(font.SetFamilyAndStyle("dejavu sans mono", "book"), B_OK);
    EXPECT_EQ(font, font_at(be_fixed_font, 20));
    // Without a family the style is taken from the font's own.
    EXPECT_EQ(font.SetFamilyAndStyle(nullptr, "Bold"), B_OK);
    font_family family;
    font_style style;
    font.GetFamilyAndStyle(&family, &style);
    EXPECT_STREQ(family, "DejaVu Sans Mono");
    EXPECT_STREQ(style, "Bold");

    // A failed lookup must change nothing, so the font is compared with this copy after all three
    // failures.
    const BFont before = font;
    EXPECT_EQ(font.SetFamilyAndStyle("No Such Family Anywhere", "Book"), B_NAME_NOT_FOUND);
    EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "No Such Style"), B_NAME_NOT_FOUND);
    EXPECT_EQ(font.SetFamilyAndStyle("", nullptr), B_NAME_NOT_FOUND);
    EXPECT_EQ(font, before);

    // Finding the plain face by name gives the very font be_plain_font is.
    EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
    EXPECT_EQ(font, font_at(be_plain_font, 20));
}

TEST(BFontTest, SizeIsKeptWithinBounds)
{
    // Each pair is a requested size and the size kept, with 1 and 1000 as the bounds. NAN needs
    // its own case: every ordered comparison with it is false, so the result of a simple clamp
    // depends on how its comparisons are written.
    const float cases[][2] = {{0.0f, 1.0f},    {-5.0f, 1.0f},      {NAN, 1.0f},
                              {1.0f, 1.0f},    {10.5f, 10.5f},     {1000.0f, 1000.0f},
                              {1e9f, 1000.0f}, {INFINITY, 1000.0f}};
    for (const auto& c : cases) {
        BFont font;
        font.SetSize(c[0]);
        EXPECT_EQ(font.Size(), c[1]) << c[0];
    }
    // Fractions of a size count in comparisons, so 12 and 12.5 are different fonts.
    EXPECT_NE(font_at(be_plain_font, 12), font_at(be_plain_font, 12.5f));
}

// Each character has a whole-pixel width that does not depend on its neighbours. Code that splits
// a string can therefore add up the parts, and the sums are small whole numbers that a float holds
// exactly, so they can be compared with EXPECT_EQ.
TEST(BFontTest, WidthsAddUpOverCharacters)
{
    const BFont* fonts[] = {be_plain_font, be_bold_font, be_fixed_font};
    for (const BFont* font : fonts) {
        for (const char* text : {"Cursor1", "HAND Wait", "tallis.h", "\xC3\xA9t\xC3\xA9"}) {
            float sum = 0;
            const char* end = text + strlen(text);
            for (const char* p = text; p < end;) {
                // One UTF-8 character at a time.
                const char* next = p + 1;
                // Continuation bytes have the form 10xxxxxx. For the bytes C3 A9, next starts at
                // A9, steps over it and so takes both bytes as one character.
                while (next < end && (uint8(*next) & 0xC0) == 0x80)
                    next++;
                sum += font->StringWidth(std::string(p, next).c_str());
                p = next;
            }
            EXPECT_EQ(font->StringWidth(text), sum) << text;
            EXPECT_EQ(std::floor(sum), sum) << text;
        }
    }
    EXPECT_GT(be_bold_font->StringWidth("Cursor1"), be_plain_font->StringWidth("Cursor1"));
    // In the fixed font the narrowest and widest letters must take the same room.
    EXPECT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));
}

TEST(BFontTest, EmptyAndPrefixLengths)
{
    const BFont& font = *be_plain_font;
    EXPECT_EQ(font.StringWidth(nullptr), 0.0f);
    EXPECT_EQ(font.StringWidth(""), 0.0f);
    EXPECT_EQ(font.StringWidth("Cursor1", 0), 0.0f);
    // A negative length measures nothing; it does not mean "up to the NUL".
    EXPECT_EQ(font.StringWidth("Cursor1", -3), 0.0f);
    EXPECT_EQ(font.StringWidth(nullptr, 5), 0.0f);
    EXPECT_EQ(font.StringWidth("Cursor1", 3), font.StringWidth("Cur"));
    // Measuring stops at a NUL inside the length.
    EXPECT_EQ(font.StringWidth("Cur\0sor1", 8), font.StringWidth("Cur"));
    // A character cut by the length is measured as one replacement, never read past it.
    const char cut[] = {'a', char(0xC3)};
    // C3 announces a two-byte character, but the array ends there and has no terminator, so
    // reading one byte further would leave it. The expected text spells out the replacement
    // character, U+FFFD, as EF BF BD.
    EXPECT_EQ(font.StringWidth(cut, 2), font.StringWidth("a\xEF\xBF\xBD"));
}

TEST(BFontTest, InvalidUtf8BecomesReplacementCharacters)
{
    const BFont& font = *be_plain_font;
    const float replacement = font.StringWidth("\xEF\xBF\xBD");
    // With a width of 0 every product below would be 0 as well, and the counts would prove
    // nothing.
    ASSERT_GT(replacement, 0.0f);
    struct Case
    {
        const char* text;
        int32 replacements;
    };
    // A sequence that starts validly and stops early, such as E2 82, is replaced once as a whole.
    // ED A0 80 gives three because A0 may not follow ED: ED is replaced alone, and then A0 and 80
    // are each a stray continuation byte.
    const Case cases[] = {
        {"\x80", 1},             // a lone continuation byte
        {"\xFF\xFE", 2},         // bytes that never occur
        {"\xC0\xAF", 2},         // an overlong slash
        {"\xED\xA0\x80", 3},     // a surrogate
        {"\xF4\x90\x80\x80", 4}, // beyond U+10FFFF
        {"\xE2\x82", 1},         // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.StringWidth(c.text), c.replacements * replacement) << c.replacements;
    Canvas canvas;
    // Drawing has to decode bad bytes in the same way as measuring, or the advance would differ
    // from the width.
    EXPECT_EQ(canvas.Draw(font, "a\xFF\xC3", 10, 30), font.StringWidth("a\xFF\xC3"));
}

TEST(BFontTest, WidthAndHeightGrowWithSize)
{
    // Both start at 0, so the first size passes the growth checks. From then on each size has to
    // exceed the one before.
    float lastWidth = 0;
    float lastHeight = 0;
    for (float size : {8.0f, 12.0f, 24.0f, 48.0f, 96.0f}) {
        const BFont font = font_at(be_plain_font, size);
        font_height height;
        font.GetHeight(&height);
        EXPECT_GT(height.ascent, height.descent) << size;
        EXPECT_GT(height.descent, 0.0f) << size;
        EXPECT_GE(height.leading, 0.0f) << size;
        EXPECT_EQ(std::floor(height.ascent), height.ascent);
        EXPECT_EQ(std::floor(height.descent), height.descent);
        // Ascent and descent together must hold at least the nominal size and at most one and a
        // half times it: for size 24, between 24 and 36 pixels.
        EXPECT_GE(height.ascent + height.descent, size) << size;
        EXPECT_LE(height.ascent + height.descent, size * 1.5f) << size;
        // Widths are compared per unit of size, with slack for rounding to whole pixels. Seven
        // characters, each rounded by up to half a pixel, can shift the total by 3.5 pixels, which
        // is about 0.44 at size 8 and within the 0.6 allowed.
        const float width = font.StringWidth("Cursor1");
        // DejaVu Sans is about 0.33 em per character in this text.
        EXPECT_NEAR(width / size, 47.0f / 12.0f, 0.6f) << size;
        EXPECT_GT(width, lastWidth);
        EXPECT_GT(height.ascent + height.descent, lastHeight);
        lastWidth = width;
        lastHeight = height.ascent + height.descent;
    }
}

// Callers clear and lay out text by its measured box, so ink outside it would be left behind or
// cut off. The cases cover descenders, accents, fractional positions and a start at the very left
// edge.
TEST(BFontTest, InkLiesWithinTheMeasuredBox)
{
    struct Case
    {
        const BFont* font;
        float size;
        const char* text;
        float x;
        float y;
    };
    const Case cases[] = {
        {be_plain_font, 12, "Cursor1", 10, 30},  {be_plain_font, 12, "HAND gyp", 3.4f, 20.6f},
        {be_bold_font, 12, "Wait Spin", 20, 30}, {be_fixed_font, 12, "0x0f, 255", 5, 30},
        {be_plain_font, 36, "Ogre", 10, 45},     {be_bold_font, 36, "Plumb", 5, 45},
        {be_plain_font, 9, "tiny text", 0, 10},  {be_plain_font, 12, "\xC3\xA9l\xC3\xA8ve", 7, 30},
    };
    for (const Case& c : cases) {
        const BFont font = font_at(c.font, c.size);
        font_height height;
        font.GetHeight(&height);
        Canvas canvas;
        const float advance = canvas.Draw(font, c.text, c.x, c.y);
        EXPECT_EQ(advance, font.StringWidth(c.text)) << c.text;
        int32 left, top, right, bottom;
        canvas.Ink(&left, &top, &right, &bottom);
        // The expected origin is rounded to the nearest pixel: 3.4 becomes 3 and 20.6 becomes 21.
        const int32 x = int32(std::floor(c.x + 0.5f));
        const int32 y = int32(std::floor(c.y + 0.5f));
        // A blank canvas would satisfy several of the bounds below by its inverted rectangle, so
        // the test stops here.
        ASSERT_LE(left, right) << "nothing drawn for " << c.text;
        EXPECT_GE(left, x) << c.text;
        EXPECT_LE(right, x + int32(advance)) << c.text;
        EXPECT_GE(top, y - int32(height.ascent)) << c.text;
        // The baseline is y, and the row at y + descent already belongs to what lies below, hence
        // the strict comparison.
        EXPECT_LT(bottom, y + int32(height.descent)) << c.text;
        // Something spans most of the width: the glyphs were placed apart, not on top of
        // each other.
        EXPECT_GT(right - left, int32(advance) * 3 / 4) << c.text;
    }
}

TEST(BFontTest, DrawingIsAntiAliasedAndRepeatable)
{
    Canvas canvas;
    canvas.Draw(*be_plain_font, "Cursor1", 10, 30);
    int32 dark = 0;
    int32 grey = 0;
    for (uint32 pixel : canvas.pixels) {
        // Black on white leaves the channels equal, so blue alone gives the coverage: 0 is full
        // ink and 255 is none.
        const uint32 blue = pixel & 0xFF;
        // Each comparison adds 0 or 1. Pixels at 224 or above, nearly or wholly white, count in
        // neither total.
        dark += blue < 64;
        grey += blue >= 64 && blue < 224;
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(grey, 5);

    Canvas again;
    again.Draw(*be_plain_font, "Cursor1", 10, 30);
    EXPECT_EQ(again.pixels, canvas.pixels);
    // The same text moved by a fraction below one half lands on the same pixels.
    Canvas shifted;
    // 10.3 rounds down to 10 and 29.8 rounds up to 30, the position used above.
    shifted.Draw(*be_plain_font, "Cursor1", 10.3f, 29.8f);
    EXPECT_EQ(shifted.pixels, canvas.pixels);
    // Colour goes where coverage is: red text leaves no pixel darker in red than in blue.
    Canvas red;
    const PixelBuffer buffer = {red.pixels.data(), Canvas::kWidth, Canvas::kHeight, Canvas::kWidth};
    Painter painter(buffer);
    render_text(painter, *be_plain_font, "Cursor1", 7, 10, 30, rgb_color{255, 0, 0, 255});
    int32 tinted = 0;
    for (uint32 pixel : red.pixels) {
        // Red over white keeps the red channel at 255 for any coverage, while blue falls as it
        // does for black text. The count of pixels with low blue must therefore equal the count of
        // dark ones.
        EXPECT_EQ((pixel >> 16) & 0xFF, 0xFFu);
        tinted += (pixel & 0xFF) < 64;
    }
    EXPECT_EQ(tinted, dark);
}

// Text may be drawn in pieces, each starting where the last advance ended. This holds only while
// advances are whole pixels and no kerning applies across the join; otherwise the second piece
// would land elsewhere than in the whole string.
TEST(BFontTest, TextContinuedAtTheAdvanceEqualsTheWhole)
{
    const struct
    {
        const BFont* font;
        const char* first;
        const char* second;
    } cases[] = {
        {be_plain_font, "Cur", "sor1"},
        {be_bold_font, "Spin", "wheel 135"},
        {be_fixed_font, "0x", "7f"},
    };
    for (const auto& c : cases) {
        Canvas whole;
        const float wholeAdvance =
            whole.Draw(*c.font, (std::string(c.first) + c.second).c_str(), 10, 30);
        Canvas pieces;
        const float firstAdvance = pieces.Draw(*c.font, c.first, 10, 30);
        const float secondAdvance = pieces.Draw(*c.font, c.second, 10 + firstAdvance, 30);
        EXPECT_EQ(firstAdvance + secondAdvance, wholeAdvance) << c.first;
        EXPECT_EQ(pieces.pixels, whole.pixels) << c.first;
    }
}

TEST(BFontTest, NothingIsDrawnForEmptyText)
{
    Canvas canvas;
    // The explicit length picks the overload without strlen, so the null pointer reaches
    // render_text.
    EXPECT_EQ(canvas.Draw(*be_plain_font, nullptr, 5, 10, 30), 0.0f);
    EXPECT_EQ(canvas.Draw(*be_plain_font, "Cursor1", 0, 10, 30), 0.0f);
    EXPECT_EQ(canvas.Draw(*be_plain_font, "Cursor1", -1, 10, 30), 0.0f);
    // Far outside the buffer nothing is written, and the advance is still the width.
    EXPECT_EQ(canvas.Draw(*be_plain_font, "Cursor1", 7, -1e12f, 1e12f),
              be_plain_font->StringWidth("Cursor1"));
    // One comparison covers all four calls above, since they share the canvas.
    EXPECT_EQ(canvas.pixels, Canvas().pixels);
}

TEST(BFontTest, MissingGlyphsDrawTheFacesMissingGlyph)
{
    // U+E000 lies in the private use area, which DejaVu Sans leaves empty.
    const char* missing[] = {"\xEE\x80\x80", "\xEE\x80\x81"};
    // Two different code points have to give identical pixels, which shows that both fall back to
    // the same glyph. The last check rules out that they match only because both are blank.
    Canvas first;
    const float advance = first.Draw(*be_plain_font, missing[0], 10, 30);
    Canvas second;
    second.Draw(*be_plain_font, missing[1], 10, 30);
    EXPECT_GT(advance, 0.0f);
    EXPECT_EQ(first.pixels, second.pixels);
    EXPECT_NE(first.pixels, Canvas().pixels);
}

// Eight threads measure and draw while glyphs are being loaded, and each must get the same answer
// in every round. The same work is then done on this thread alone and compared, so a race that
// gives steady but wrong pixels is caught as well.
TEST(BFontTest, ThreadsMeasureAndDrawAtOnce)
{
    // Sizes and characters that no other test uses, so that the threads fill the cache.
    const char* texts[] = {"Cursor1 \xC3\xA5\xC3\xB8", "\xCE\xB1\xCE\xB2\xCE\xB3 HAND",
                           "\xD0\x96\xD0\xB8 Wait"};
    const int kThreads = 8;
    const int kRounds = 20;
    struct Result
    {
        float width = 0;
        float advance = 0;
        std::vector<uint32> pixels;
        bool consistent = true;
    };
    // Sized before any thread starts, so the elements never move. Each thread writes only its own
    // element and needs no lock for it.
    std::vector<Result> results(kThreads);
    std::atomic<int> ready(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        // The index is captured by value because the loop goes on changing t while threads run.
        // The rest is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t]() {
            // The integer division pairs the threads by size: 0 and 1 use 13, and 6 and 7 use 16.
            // Within a pair one is plain and the other bold, so no two threads share both face and
            // size.
            const BFont font = font_at(t % 2 == 0 ? be_plain_font : be_bold_font, 13.0f + t / 2);
            const char* text = texts[t % 3];
            ready++;
            // Waits until all threads have arrived, so that the first lookups overlap instead of
            // running one after another.
            while (ready.load() < kThreads) {
            }
            Result& result = results[t];
            for (int round = 0; round < kRounds; round++) {
                Canvas canvas;
                const float width = font.StringWidth(text);
                const float advance = canvas.Draw(font, text, 4, 30);
                if (round == 0) {
                    // The first round, where glyphs may still have to be loaded, is the reference
                    // for the later ones.
                    result.width = width;
                    result.advance = advance;
                    result.pixels = canvas.pixels;
                } else if (width != result.width || advance != result.advance ||
                           canvas.pixels != result.pixels) {
                    result.consistent = false;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Starts only after all joins, so the results can be read without a race.
    for (int t = 0; t < kThreads; t++) {
        const BFont font = font_at(t % 2 == 0 ? be_plain_font : be_bold_font, 13.0f + t / 2);
        Canvas canvas;
        const float advance = canvas.Draw(font, texts[t % 3], 4, 30);
        EXPECT_TRUE(results[t].consistent) << t;
        EXPECT_EQ(results[t].width, advance) << t;
        EXPECT_EQ(results[t].advance, advance) << t;
        EXPECT_EQ(results[t].pixels, canvas.pixels) << t;
        EXPECT_NE(canvas.pixels, Canvas().pixels) << t;
    }
}

// Run in a fresh process that sees no fonts at all.
void measure_without_fonts()
{
    // This must be a writable array, since mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/tallis-fonts-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        exit(10);
    const std::string config = std::string(folder) + "/fonts.conf";
    FILE* file = fopen(config.c_str(), "w");
    if (file == nullptr)
        exit(11);
    // The configuration lists no font folder, and it places the cache in the temporary folder,
    // away from the user's own.
    fprintf(file, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n",
            folder);
    fclose(file);
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    // Nor any in the folders where fonts are usually installed, which are looked into when
    // fontconfig finds none.
    setenv("HOME", folder, 1);
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_DATA_DIRS", folder, 1);

    font_family family;
    font_style style;
    be_plain_font->GetFamilyAndStyle(&family, &style);
    font_height height;
    be_bold_font->GetHeight(&height);
    Canvas canvas;
    const float advance = canvas.Draw(*be_plain_font, "Cursor1", 10, 30);
    BFont font;
    const status_t status = font.SetFamilyAndStyle("DejaVu Sans", "Book");
    const bool nothing = family[0] == '\0' && be_plain_font->StringWidth("Cursor1") == 0 &&
                         advance == 0 && canvas.pixels == Canvas().pixels &&
                         status == B_NAME_NOT_FOUND;
    // Even with no face the heights must stay positive, so that lines laid out with them do not
    // collapse onto each other.
    const bool room =
        height.ascent > 0 && height.descent > 0 && height.ascent + height.descent <= 15;
    // The file goes first, since rmdir removes only an empty folder, and both go before exit,
    // which does not come back here.
    unlink(config.c_str());
    rmdir(folder);
    exit(nothing && room ? 0 : 1);
}

TEST(BFontDeathTest, WithoutFontsNothingIsDrawnAndLinesKeepRoom)
{
    // A fresh process, so that the fonts this process has already found stay out of it.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The "threadsafe" style runs the test program anew for the child instead of going on from a
    // fork of this process. The flag is global, so the old value is put back afterwards for other
    // tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both have to hold: the exit code carries the checks made in the child, and the pattern is
    // looked for in what it wrote to stderr.
    EXPECT_EXIT(measure_without_fonts(), testing::ExitedWithCode(0),
                "warning: no font to show text with");
    GTEST_FLAG_SET(death_test_style, style);
}

// Run in a fresh process whose fontconfig knows no font, on a system whose usual font folder
// (/usr/share/fonts) holds some.
void measure_without_fontconfig()
{
    char folder[] = "/tmp/tallis-fonts-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        exit(10);
    const std::string config = std::string(folder) + "/fonts.conf";
    FILE* file = fopen(config.c_str(), "w");
    if (file == nullptr)
        exit(11);
    fprintf(file, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n",
            folder);
    fclose(file);
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    setenv("HOME", folder, 1);
    // Without this variable the usual default lies below HOME, which now points to the temporary
    // folder, so fonts installed for the user stay out of the result.
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_DATA_DIRS", "/usr/share", 1);

    font_family family;
    font_style style;
    be_plain_font->GetFamilyAndStyle(&family, &style);
    Canvas canvas;
    const float advance = canvas.Draw(*be_plain_font, "Cursor1", 10, 30);
    // Bold is drawn on its own canvas, so that it cannot pass on the ink of the plain text.
    Canvas bold;
    bold.Draw(*be_bold_font, "Cursor1", 10, 30);
    // The measured width must equal the drawn advance here too, so both have to use the same
    // substitute face.
    const bool drawn = family[0] != '\0' && advance > 0 &&
                       be_plain_font->StringWidth("Cursor1") == advance &&
                       canvas.pixels != Canvas().pixels && bold.pixels != Canvas().pixels;
    unlink(config.c_str());
    rmdir(folder);
    exit(drawn ? 0 : 1);
}

TEST(BFontDeathTest, WhenFontconfigFindsNoFontTextIsDrawnInOneFromTheUsualFolders)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern fixes the folder but not the file, because which fonts are installed differs
    // between systems.
    EXPECT_EXIT(measure_without_fontconfig(), testing::ExitedWithCode(0),
                "warning: fontconfig answered no font file .*; text is shown in /usr/share/fonts/");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
