// A number field: the entry's text read as a value, checked against a range and written back
// in the entry's format. Made for double.
#pragma once

#include "kit/LibEditFormattedEntry.h"

template <typename T> class LibEditNumber : public LibEditFormattedEntry
{
public:
    // Wide enough for count characters, and holding at most that many; only digits are
    // typed until a subclass allows more. The range starts as 0 to 100.
    LibEditNumber(const BPoint& where, const char* name, const int& count, unsigned long mode);
    ~LibEditNumber() override;

    // Reads the text, writes the value back in the format (7 becomes 7.0 with one decimal),
    // and tells whether the value lies in the range, both ends included. A value outside it
    // becomes the nearest end of the range, shown in the format.
    bool Validate() override;
    // The text as a value; a comma counts as the decimal point. A text that still shows the
    // stored value in the format gives the stored value at its full precision; the text is not
    // changed.
    virtual T Value();

    void SetValue(const T& value);
    // A negative minimum lets the minus sign be typed.
    void SetMinMax(const T& minimum, const T& maximum);

private:
    // Values are formatted into, and texts read from, buffers of this many bytes.
    enum
    {
        kBufferSize = 16
    };

    void FormatValue(char* buffer) const;
    void ReadText();

    T fValue;
    T fMinimum;
    T fMaximum;
};

extern template class LibEditNumber<double>;
