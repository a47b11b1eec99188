// A small tokenizer over the C text of XBM files: identifiers, numbers and punctuation, with
// comments and blanks between them skipped.
#include "formats/XbmCodec.h"

#include <cstring>

namespace {

// Parses XBM text into a Bitmap, writes a Bitmap as text, and converts between a CursorImage and
// its image and mask bitmaps. Parse pulls tokens in file order, first the defines, then the
// array's declaration, then its values, so that the size is known and checked before pixels are
// allocated. The tokenizer moves only forward and counts lines as it skips blanks, which is where
// the line in error messages comes from. Combine and Split mirror each other: under a set mask bit
// a set image bit is black and a clear one white.
class Tokens
{
public:
    Tokens(const char* text, size_t length) : fText(text), fLength(length), fAt(0), fLine(1) {}

    // The next token: an identifier or number (letters, digits, "_", "#"), or one character
    // of punctuation; empty at the end.
    std::string Next()
    {
        SkipBlanks();
        if (fAt >= fLength)
            return "";
        const size_t start = fAt;
        // A character that is no word character becomes a token of its own, so "[]" arrives as two
        // tokens and "0x00," as a number and a comma.
        if (IsWord(fText[fAt])) {
            while (fAt < fLength && IsWord(fText[fAt]))
                fAt++;
        } else {
            fAt++;
        }
        return std::string(fText + start, fAt - start);
    }
    // The next run of characters up to a blank: a macro's name, which writers outside C
    // (GIMP's "arrow-mask_width") do not always keep to an identifier.
    std::string NextWord()
    {
        SkipBlanks();
        // At the end of the text the loop does not run and the name is empty, which Parse refuses.
        const size_t start = fAt;
        while (fAt < fLength && fText[fAt] != ' ' && fText[fAt] != '\t' && fText[fAt] != '\n' &&
               fText[fAt] != '\r')
            fAt++;
        return std::string(fText + start, fAt - start);
    }
    uint32 Line() const { return fLine; }

private:
    static bool IsWord(char c)
    {
        // "#" is included so that "#define" is one token. "-" is not, so "-1" arrives as "-" and
        // then "1", as Parse expects.
        return c == '_' || c == '#' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z');
    }
    void SkipBlanks()
    {
        while (fAt < fLength) {
            const char c = fText[fAt];
            if (c == '\n') {
                fLine++;
                fAt++;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                fAt++;
            } else if (c == '/' && fAt + 1 < fLength && fText[fAt + 1] == '*') {
                fAt += 2;
                while (fAt < fLength &&
                       !(fText[fAt] == '*' && fAt + 1 < fLength && fText[fAt + 1] == '/')) {
                    if (fText[fAt] == '\n')
                        fLine++;
                    fAt++;
                }
                // A comment left open runs to the end of the text, where Next returns an empty
                // token.
                fAt = fAt + 2 < fLength ? fAt + 2 : fLength;
            } else if (c == '/' && fAt + 1 < fLength && fText[fAt + 1] == '/') {
                // Stops in front of the newline, which the first branch then counts.
                while (fAt < fLength && fText[fAt] != '\n')
                    fAt++;
            } else {
                return;
            }
        }
    }

    const char* fText;
    size_t fLength;
    size_t fAt;
    uint32 fLine = 0;
};

// The text must be longer than the ending: "arrow_width" ends with "_width", but "_width" alone
// does not count.
bool EndsWith(const std::string& text, const char* end)
{
    const size_t length = strlen(end);
    return text.size() > length && text.compare(text.size() - length, length, end) == 0;
}

// A C integer constant: decimal, octal or hexadecimal, at most max.
bool ParseNumber(const std::string& token, uint64_t max, uint64_t& value)
{
    if (token.empty())
        return false;
    size_t at = 0;
    uint32 base = 10;
    // Needs a digit after the prefix. A bare "0x" falls through to the octal branch, where the x
    // is refused.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        at = 2;
    } else if (token.size() > 1 && token[0] == '0') {
        // "017" becomes 1 * 8 + 7 = 15, and "08" is refused because 8 is no octal digit. A lone
        // "0" stays decimal.
        base = 8;
        at = 1;
    }
    value = 0;
    for (; at < token.size(); at++) {
        const char c = token[at];
        uint32 digit = 0;
        if (c >= '0' && c <= '9')
            digit = uint32(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = uint32(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = uint32(c - 'A' + 10);
        else
            return false;
        if (digit >= base)
            return false;
        value = value * base + digit;
        // Checked after each digit, so the value is at most max * 16 + 15 before it is refused;
        // with the 32-bit limits Parse passes, a long run of digits cannot overflow 64 bits.
        if (value > max)
            return false;
    }
    return true;
}

// Names the line of the token read last, because newlines are counted while the blanks before a
// token are skipped.
std::string LineText(const Tokens& tokens)
{
    return "the XBM file is not valid at line " + std::to_string(tokens.Line());
}

} // namespace

status_t XbmCodec::Parse(const void* text, size_t length, Bitmap& bitmap, std::string& error)
{
    bitmap = Bitmap();
    Tokens tokens(static_cast<const char*>(text), length);
    bool haveWidth = false;
    bool haveHeight = false;
    std::string token = tokens.Next();
    // The defines come first.
    while (token == "#define") {
        const std::string name = tokens.NextWord();
        std::string value = tokens.Next();
        // A negative hot spot is the way some writers say there is none.
        const bool negative = value == "-";
        if (negative)
            value = tokens.Next();
        uint64_t number;
        // The value must be a number even for a name that is not recognised below; such a define
        // is then ignored. A minus sign is taken for names ending in "_hot" alone.
        if (name.empty() || !ParseNumber(value, 0xffffffffu, number) ||
            (negative && !EndsWith(name, "_hot"))) {
            error = LineText(tokens);
            return B_BAD_DATA;
        }
        // The number is dropped, so the coordinate keeps the -1 it has from Bitmap unless another
        // define sets it.
        if (negative) {
            token = tokens.Next();
            continue;
        }
        // Just the endings are compared, so the prefixes need not agree with each other or with
        // the array's name. A repeated define replaces the earlier value.
        if (EndsWith(name, "_width")) {
            haveWidth = true;
            bitmap.width = uint32(number > 0xffffffffu ? 0xffffffffu : number);
        } else if (EndsWith(name, "_height")) {
            haveHeight = true;
            bitmap.height = uint32(number);
        } else if (EndsWith(name, "_x_hot")) {
            // Capped so that the conversion cannot turn negative and read as "no hot spot":
            // 3000000000 becomes 2147483647, which Combine brings to the image's edge.
            bitmap.hotX = int32(number > 0x7fffffff ? 0x7fffffff : number);
        } else if (EndsWith(name, "_y_hot")) {
            bitmap.hotY = int32(number > 0x7fffffff ? 0x7fffffff : number);
        }
        token = tokens.Next();
    }
    if (!haveWidth || !haveHeight) {
        error = "the XBM file gives no width or no height";
        return B_BAD_DATA;
    }
    // A zero side is refused too, which keeps unitsPerRow below from being 0 where it is divided
    // by.
    if (bitmap.width == 0 || bitmap.height == 0 || bitmap.width > CursorImage::kMaxSize ||
        bitmap.height > CursorImage::kMaxSize) {
        error = "the XBM file's bitmap is " + std::to_string(bitmap.width) + " x " +
                std::to_string(bitmap.height) + " pixels";
        if (bitmap.width != 0 && bitmap.height != 0)
            error += ", more than " + std::to_string(CursorImage::kMaxSize);
        return B_BAD_DATA;
    }
    // [static] [unsigned] char|short NAME_bits[] = {
    if (token == "static")
        token = tokens.Next();
    if (token == "const")
        token = tokens.Next();
    if (token == "unsigned")
        token = tokens.Next();
    // Bits held by one array value: 8 for char, 16 for short. It sets the row padding and the
    // largest value accepted.
    uint32 unitBits = 0;
    if (token == "char")
        unitBits = 8;
    else if (token == "short")
        unitBits = 16;
    else {
        error = LineText(tokens);
        return B_BAD_DATA;
    }
    const std::string name = tokens.Next();
    if (!EndsWith(name, "_bits") || tokens.Next() != "[") {
        error = LineText(tokens);
        return B_BAD_DATA;
    }
    // A length between the brackets is skipped without being compared; the number of values is
    // what gets checked.
    token = tokens.Next();
    if (token != "]")
        token = tokens.Next();
    if (token != "]" || tokens.Next() != "=" || tokens.Next() != "{") {
        error = LineText(tokens);
        return B_BAD_DATA;
    }
    // Rows are padded to whole units: 17 pixels take 3 chars or 2 shorts.
    const uint32 unitsPerRow = (bitmap.width + unitBits - 1) / unitBits;
    const size_t units = size_t(unitsPerRow) * bitmap.height;
    bitmap.bits.assign(size_t(bitmap.width) * bitmap.height, 0);
    size_t index = 0;
    for (;;) {
        token = tokens.Next();
        // Accepted here as well as after a value, so a trailing comma is allowed; an empty list
        // gets through to the count check below.
        if (token == "}")
            break;
        uint64_t value;
        if (!ParseNumber(token, unitBits == 8 ? 0xff : 0xffff, value)) {
            error = token.empty() ? std::string("the XBM file is truncated") : LineText(tokens);
            return B_BAD_DATA;
        }
        // Comes before the pixels are stored, so a surplus value cannot write past the end of
        // bits.
        if (index >= units) {
            error = "the XBM file holds more bits than its " + std::to_string(bitmap.width) +
                    " x " + std::to_string(bitmap.height) + " pixels";
            return B_BAD_DATA;
        }
        // The lowest bit is the leftmost pixel. With width 10 and chars, index 3 is row 1, first
        // pixel 8; its bits 0 and 1 become pixels 8 and 9, and the six padding bits are ignored.
        const uint32 row = uint32(index / unitsPerRow);
        const uint32 first = uint32(index % unitsPerRow) * unitBits;
        for (uint32 bit = 0; bit < unitBits && first + bit < bitmap.width; bit++)
            bitmap.bits[size_t(row) * bitmap.width + first + bit] = uint8((value >> bit) & 1);
        index++;
        token = tokens.Next();
        if (token == "}")
            break;
        if (token != ",") {
            error = token.empty() ? std::string("the XBM file is truncated") : LineText(tokens);
            return B_BAD_DATA;
        }
    }
    // Too many values were refused in the loop, so this catches too few. What follows the closing
    // brace is not read.
    if (index != units) {
        error = "the XBM file holds " + std::to_string(index) + " of the " + std::to_string(units) +
                " values its " + std::to_string(bitmap.width) + " x " +
                std::to_string(bitmap.height) + " pixels need";
        return B_BAD_DATA;
    }
    return B_OK;
}

std::string XbmCodec::Format(const Bitmap& bitmap, const std::string& name)
{
    std::string text;
    text += "#define " + name + "_width " + std::to_string(bitmap.width) + "\n";
    text += "#define " + name + "_height " + std::to_string(bitmap.height) + "\n";
    // Written as a pair: if one coordinate is -1, neither is given.
    if (bitmap.hotX >= 0 && bitmap.hotY >= 0) {
        text += "#define " + name + "_x_hot " + std::to_string(bitmap.hotX) + "\n";
        text += "#define " + name + "_y_hot " + std::to_string(bitmap.hotY) + "\n";
    }
    text += "static unsigned char " + name + "_bits[] = {";
    const uint32 bytesPerRow = (bitmap.width + 7) / 8;
    const size_t count = size_t(bytesPerRow) * bitmap.height;
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < count; i++) {
        const uint32 row = uint32(i / bytesPerRow);
        const uint32 first = uint32(i % bytesPerRow) * 8;
        uint32 value = 0;
        // Expects 0 or 1 for each pixel, as Parse and Split store them; a larger value would spill
        // into neighbouring bits. Padding bits at the end of a row stay 0.
        for (uint32 bit = 0; bit < 8 && first + bit < bitmap.width; bit++)
            value |= uint32(bitmap.bits[size_t(row) * bitmap.width + first + bit]) << bit;
        // Starts a new line before values 0, 12, 24 and so on.
        text += i % 12 == 0 ? "\n   " : " ";
        text += "0x";
        text += kHex[value >> 4];
        text += kHex[value & 15];
        if (i + 1 < count)
            text += ",";
    }
    text += "};\n";
    return text;
}

status_t XbmCodec::Combine(const Bitmap& image, const Bitmap* mask, CursorImage& cursor,
                           std::string& error)
{
    // One index serves both bitmaps in the loop below, so their sizes must match. The cursor is
    // left untouched on refusal.
    if (mask != nullptr && (mask->width != image.width || mask->height != image.height)) {
        error = "the mask is " + std::to_string(mask->width) + " x " +
                std::to_string(mask->height) + " pixels, the image " + std::to_string(image.width) +
                " x " + std::to_string(image.height);
        return B_BAD_DATA;
    }
    cursor = CursorImage(image.width, image.height);
    const size_t count = size_t(image.width) * image.height;
    for (size_t i = 0; i < count; i++) {
        uint8* pixel = cursor.Pixels() + i * 4;
        // Without a mask the set image bits are what shows, so the cursor has black pixels and no
        // white ones.
        const bool shown = mask != nullptr ? mask->bits[i] != 0 : image.bits[i] != 0;
        const uint8 value = image.bits[i] != 0 ? 0 : 255;
        // A hidden pixel gets colour 0 as well as alpha 0, even if its image bit is set.
        pixel[0] = pixel[1] = pixel[2] = shown ? value : 0;
        pixel[3] = shown ? 255 : 0;
    }
    // Each coordinate is chosen separately: the image's, else the mask's, else 0.
    int32 hotX =
        image.hotX >= 0 ? image.hotX : (mask != nullptr && mask->hotX >= 0 ? mask->hotX : 0);
    int32 hotY =
        image.hotY >= 0 ? image.hotY : (mask != nullptr && mask->hotY >= 0 ? mask->hotY : 0);
    // Brings a hot spot beyond the image to its last pixel: 40 in a width of 32 becomes 31.
    if (hotX >= int32(image.width))
        hotX = int32(image.width) - 1;
    if (hotY >= int32(image.height))
        hotY = int32(image.height) - 1;
    cursor.SetHotSpot(hotX, hotY);
    return B_OK;
}

void XbmCodec::Split(const CursorImage& cursor, Bitmap& image, Bitmap& mask)
{
    image = Bitmap();
    image.width = cursor.Width();
    image.height = cursor.Height();
    image.hotX = cursor.HotX();
    image.hotY = cursor.HotY();
    // Copied while bits is still empty, to take over the size. The hot spot is then cleared, so
    // the image alone carries it, which is where Combine looks first.
    mask = image;
    mask.hotX = mask.hotY = -1;
    const size_t count = size_t(image.width) * image.height;
    image.bits.assign(count, 0);
    mask.bits.assign(count, 0);
    for (size_t i = 0; i < count; i++) {
        // Kind 0 is transparent and kind 1 black. White sets the mask bit alone, which Combine
        // turns back into white.
        const int kind = CursorImage::Classify(cursor.Pixels() + i * 4);
        mask.bits[i] = kind != 0;
        image.bits[i] = kind == 1;
    }
}
