// The in-house text type: owned buffer, C-locale character rules, in-place editing.
#include "foundation/LibString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/interface/BView.h"
#include "platform/support/BRect.h"

namespace {

// The character classes are written out by hand rather than taken from <cctype>, whose answers
// follow the process locale: a name must clean up the same way on every machine, and bytes
// 0x80 to 0xFF (parts of UTF-8 sequences) must never be altered.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsPunct(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) ||
           (u >= 0x7B && u <= 0x7E);
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A new array holding a copy of the text in at least minimum + 1 characters, or null.
char* Duplicate(const char* text, size_t minimum)
{
    const size_t length = text != nullptr ? strlen(text) : 0;
    char* buffer = new (std::nothrow) char[(length > minimum ? length : minimum) + 1];
    if (buffer == nullptr)
        return nullptr;
    memcpy(buffer, text != nullptr ? text : "", length + 1);
    return buffer;
}

} // namespace

LibString::LibString() : fText(Duplicate("", 0)) {}

LibString::LibString(const char* text, int reserve) : fText(nullptr)
{
    Copy(text, reserve);
}

LibString::LibString(const LibString& other) : fText(nullptr)
{
    Copy(other.fText, 0);
}

LibString::~LibString()
{
    Clear();
}

char* LibString::Copy(const char* text, int reserve)
{
    // The copy is made before the old buffer goes, so copying the string's own text is safe.
    char* buffer = Duplicate(text, reserve > 0 ? size_t(reserve) : 0);
    delete[] fText;
    fText = buffer;
    return fText;
}

LibString& LibString::operator=(const LibString& other)
{
    if (this != &other)
        Copy(other.fText, 0);
    return *this;
}

LibString& LibString::operator=(const char* text)
{
    Copy(text, 0);
    return *this;
}

void LibString::Clear()
{
    delete[] fText;
    fText = nullptr;
}

LibString& LibString::operator+=(const char* text)
{
    if (text == nullptr)
        text = "";
    if (fText == nullptr) {
        fText = Duplicate(text, 0);
        return *this;
    }
    const size_t length = strlen(fText);
    const size_t added = strlen(text);
    char* buffer = new (std::nothrow) char[length + added + 1];
    if (buffer == nullptr)
        return *this;
    memcpy(buffer, fText, length);
    memcpy(buffer + length, text, added + 1);
    delete[] fText;
    fText = buffer;
    return *this;
}

LibString& LibString::operator+(const char* text)
{
    return *this += text;
}

int LibString::Compare(const char* text, bool ignoreCase) const
{
    const char* a = fText != nullptr ? fText : "";
    const char* b = text != nullptr ? text : "";
    for (;; a++, b++) {
        const char ca = ignoreCase ? ToUpper(*a) : *a;
        const char cb = ignoreCase ? ToUpper(*b) : *b;
        const unsigned char ua = static_cast<unsigned char>(ca);
        const unsigned char ub = static_cast<unsigned char>(cb);
        if (ua != ub)
            return ua < ub ? -1 : 1;
        if (ua == 0)
            return 0;
    }
}

bool LibString::operator==(const char* text) const
{
    return Compare(text, false) == 0;
}

bool LibString::operator==(const LibString& other) const
{
    return Compare(other.fText, false) == 0;
}

void LibString::UpperCase(const CharChange& mode)
{
    if (fText == nullptr)
        return;
    if (mode == AllChars) {
        for (char* p = fText; *p != '\0'; p++)
            *p = ToUpper(*p);
        return;
    }
    // The start of the text counts as following whitespace, so the first word is raised even
    // when it is the first character.
    bool afterSpace = true;
    bool raised = false;
    for (char* p = fText; *p != '\0'; p++) {
        const bool space = IsSpace(*p);
        if (!space && afterSpace && !raised) {
            *p = ToUpper(*p);
            raised = true;
        } else {
            *p = ToLower(*p);
        }
        if (mode == EachWord)
            raised = false;
        afterSpace = space;
    }
}

void LibString::StripPunct()
{
    if (fText == nullptr)
        return;
    char* out = fText;
    for (const char* in = fText; *in != '\0'; in++) {
        if (*in == '_' || !IsPunct(*in))
            *out++ = *in;
    }
    *out = '\0';
}

void LibString::StripSpaces(const CharLocation& where)
{
    switch (where) {
    case Leading:
        StripLeadingSpaces();
        break;
    case Trailing:
        StripTrailingSpaces();
        break;
    case Everywhere:
        StripAllSpaces();
        break;
    }
}

void LibString::StripLeadingSpaces()
{
    if (fText == nullptr)
        return;
    const char* start = fText;
    while (IsSpace(*start))
        start++;
    if (start != fText)
        memmove(fText, start, strlen(start) + 1);
}

void LibString::StripTrailingSpaces()
{
    if (fText == nullptr)
        return;
    char* end = fText + strlen(fText);
    while (end > fText && IsSpace(end[-1]))
        end--;
    *end = '\0';
}

void LibString::StripAllSpaces()
{
    if (fText == nullptr)
        return;
    char* out = fText;
    for (const char* in = fText; *in != '\0'; in++) {
        if (!IsSpace(*in))
            *out++ = *in;
    }
    *out = '\0';
}

void LibString::Replace(const char& from, const char& to)
{
    // The terminator is not a character of the text, so it is never replaced; replacing by a
    // NUL ends the text at the first occurrence.
    if (fText == nullptr || from == '\0')
        return;
    for (char* p = fText; *p != '\0'; p++) {
        if (*p == from) {
            *p = to;
            if (to == '\0')
                return;
        }
    }
}

void LibString::RemoveRepeatingChar(const char& ch)
{
    if (fText == nullptr || ch == '\0')
        return;
    // One compacting pass: an occurrence that directly follows a kept occurrence is dropped.
    char* out = fText;
    bool startsRun = true;
    for (const char* in = fText; *in != '\0'; in++) {
        if (*in != ch) {
            startsRun = true;
            *out++ = *in;
        } else if (startsRun) {
            startsRun = false;
            *out++ = *in;
        }
    }
    *out = '\0';
}

const char* LibString::Formatted(const char* format, ...)
{
    // vsnprintf stops at the working buffer's end, which cuts longer output to 511 characters.
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int written = vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
        buffer[0] = '\0';
    Copy(buffer, 0);
    return fText;
}

void LibString::DrawItem(BView* view, const BRect& frame)
{
    if (view != nullptr && fText != nullptr)
        view->DrawString(fText, BPoint(frame.left + 5, frame.bottom - 2));
}
