#pragma once

#include <optional>
#include <string>

#include "support/FdtVariant.h"

// A value as a field shows it, with the system's decimal separator; nothing for a type that has no text.
std::optional<std::wstring> FormatValue(const VARIANT& value, const wchar_t* format);

// What a field's text means as a value of the type; nothing unless the whole text is such a value. A VT_R4 is rounded
// to what the format shows, so that the device gets the number that the user will see.
std::optional<CFdtVariant> ParseValue(const std::wstring& text, VARTYPE type, const wchar_t* format);

// The number of an enumeration that is shown through an integer format.
std::optional<LONG> ScanInteger(const std::wstring& text, const wchar_t* format);

// Floating-point values are the same when they agree to five fractional digits.
bool IsSameValue(const VARIANT& a, const VARIANT& b, VARTYPE type, LCID language);
