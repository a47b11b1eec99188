// A number field for real numbers: a fixed number of decimals, a decimal separator (a point or
// a comma) where there are decimals, and a leading minus sign where the range goes below zero.
#pragma once

#include "kit/LibEditNumber.h"

class LibEditReal : public LibEditNumber<double>
{
public:
    LibEditReal(const BPoint& where, const char* name, const int& count, const int& decimals,
                unsigned long mode);
    ~LibEditReal() override;

    // One minus sign, typed at the start; one decimal separator, a point or a comma.
    bool CheckChar(char& character) override;
};
