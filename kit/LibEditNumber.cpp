// Number entries: reading the text, formatting the value, and the range.
#include "kit/LibEditNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

template <typename T>
LibEditNumber<T>::LibEditNumber(const BPoint& where, const char* name, const int& count,
                                unsigned long mode)
    : LibEditFormattedEntry(where, std::ceil(8.5f * float(count)), name, mode), fValue(0),
      fMinimum(0), fMaximum(100)
{
    SetMaxChars(count, '8');
    DisallowCharacters();
    DisallowAllSymbols();
    SetAlignment(B_ALIGN_RIGHT);
    char text[kBufferSize];
    FormatValue(text);
    SetText(text);
    if (!IsFocus())
        Invalidate();
}

template <typename T> LibEditNumber<T>::~LibEditNumber() {}

template <typename T> void LibEditNumber<T>::FormatValue(char* buffer) const
{
    const char* format = Format();
    if (format == nullptr || format[0] == '\0') {
        buffer[0] = '\0';
        return;
    }
    // The format is the entry's own, built for exactly one double.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(buffer, kBufferSize, format, double(fValue));
#pragma GCC diagnostic pop
}

template <typename T> void LibEditNumber<T>::ReadText()
{
    char formatted[kBufferSize];
    FormatValue(formatted);
    char text[kBufferSize];
    snprintf(text, sizeof(text), "%s", Text());
    // Only a text that the user changed is parsed, so a value keeps its precision while the
    // text shows it rounded.
    if (strcmp(formatted, text) == 0)
        return;
    // A comma is read as the decimal point (the real entry lets either be typed); the value is
    // written back with the format's point.
    for (char* comma = strchr(text, ','); comma != nullptr; comma = strchr(comma, ','))
        *comma = '.';
    fValue = T(strtod(text, nullptr));
}

template <typename T> T LibEditNumber<T>::Value()
{
    ReadText();
    return fValue;
}

template <typename T> bool LibEditNumber<T>::Validate()
{
    ReadText();
    // A value outside the range is refused, and shown as the nearest one allowed, so that the
    // user sees what the entry takes (and a second try takes that).
    const bool inRange = fMinimum <= fValue && fValue <= fMaximum;
    if (!inRange)
        fValue = fValue < fMinimum ? fMinimum : fMaximum;
    char text[kBufferSize];
    FormatValue(text);
    SetText(text);
    if (!IsFocus())
        Invalidate();
    return inRange;
}

template <typename T> void LibEditNumber<T>::SetValue(const T& value)
{
    fValue = value;
    char text[kBufferSize];
    FormatValue(text);
    SetText(text);
    if (!IsFocus())
        Invalidate();
}

template <typename T> void LibEditNumber<T>::SetMinMax(const T& minimum, const T& maximum)
{
    fMinimum = minimum;
    fMaximum = maximum;
    if (minimum < 0)
        AllowChar('-');
}

template class LibEditNumber<double>;
