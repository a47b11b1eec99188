// The in-house text type: an owned, exactly sized, NUL-terminated character buffer with the
// editing operations that names, identifiers and paths are built with.
#pragma once

class BRect;
class BView;

class LibString
{
public:
    enum CharChange
    {
        AllChars = 0,
        FirstWord = 1,
        EachWord = 2,
    };

    enum CharLocation
    {
        Leading = 0,
        Trailing = 1,
        Everywhere = 2,
    };

    LibString();
    LibString(const char* text, int reserve = 0);
    LibString(const LibString& other);
    virtual ~LibString();

    // Replaces the text by a copy of the given one in a buffer of at least reserve + 1
    // characters; a null text gives the empty text. Returns the new buffer (null when no memory
    // could be had, which leaves the string without text).
    char* Copy(const char* text, int reserve);
    LibString& operator=(const LibString& other);
    LibString& operator=(const char* text);
    // Releases the buffer; the string then has no text until it is assigned or appended to.
    void Clear();

    LibString& operator+=(const char* text);
    // Appends in place exactly as operator+= does and returns this same string: there is no
    // separate result, so callers that want to keep the original copy it first.
    LibString& operator+(const char* text);

    // -1, 0 or 1 as this text sorts before, equal to or after the given one, byte by byte as
    // unsigned values; with ignoreCase the ASCII letters compare as upper case.
    int Compare(const char* text, bool ignoreCase) const;
    bool operator==(const char* text) const;
    bool operator==(const LibString& other) const;

    // The editing operations work in place and never lengthen the text. They know only the
    // C locale's classes, so bytes 0x80 to 0xFF are never changed or removed.
    void UpperCase(const CharChange& mode);
    // Removes ASCII punctuation except the underscore, which identifiers keep.
    void StripPunct();
    void StripSpaces(const CharLocation& where);
    void StripLeadingSpaces();
    // A text of only whitespace becomes empty.
    void StripTrailingSpaces();
    void StripAllSpaces();
    void Replace(const char& from, const char& to);
    // Cuts every run of two or more of the character down to one.
    void RemoveRepeatingChar(const char& ch);

    // Replaces the text by the printf-style result, cut to 511 characters. Returns the new text
    // (null when no memory could be had, which leaves the string without text).
    const char* Formatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

    virtual const char* String() const { return fText; }
    virtual operator const char*() const { return fText; }
    virtual operator char*() const { return fText; }
    // Draws the text with its baseline at (frame.left + 5, frame.bottom - 2), in the view's
    // current font, colours and drawing mode.
    virtual void DrawItem(BView* view, const BRect& frame);

private:
    char* fText;
};
