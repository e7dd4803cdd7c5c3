#pragma once

#include <ole2.h>

#include <string>

// A value as traces and messages show it.
std::wstring VariantToDisplayText(const VARIANT& value);

// How a number is shown to the user.
struct SNumberFormat {
    LCID locale = 0;
    VARTYPE type = VT_EMPTY;  // VT_R4 and VT_R8 show five fraction digits, and tiny values with an exponent
    bool keepTrailingZeros = false;
    ULONG resolution = 1000;  // a value below its inverse is tiny; 0 for never
    UINT fractionDigits = 0;
    UINT leadingZero = 0;
    UINT grouping = 0;
    std::wstring decimalSeparator;
    std::wstring thousandsSeparator;
    UINT negativeOrder = 0;
};

SNumberFormat InitNumberFormat(LCID locale);

// Throws for a value that is neither a number, a text, a truth value nor a byte array.
std::wstring FormatNumberForDisplay(const VARIANT& value, const SNumberFormat& format);
