#pragma once

#include <span>
#include <variant>

#include "parameters/ParInfo.h"

// The three ways in which a table gives a parameter's limits and first values.

struct EnumValues {
    ULONG defaultValue = 0;
    ULONG value = 0;
};

struct NumberValues {
    double minimum = 0;
    double maximum = 0;
    double defaultValue = 0;
    double value = 0;
};

// Also for byte arrays, whose values are hexadecimal and whose limits count bytes.
struct TextValues {
    const wchar_t* minimum = L"";
    const wchar_t* maximum = L"";
    const wchar_t* defaultValue = L"";
    const wchar_t* value = L"";
};

using InitialValues = std::variant<EnumValues, NumberValues, TextValues>;

// Completes a description with its values in its data type, its name and its string id. Numbers that do not fit give
// it PARAM_RANGE_ERROR, and texts that do not convert PARAM_INVALID.
ParInfo MakeParameter(ParInfo description, const InitialValues& values);

// Entries that read "value;label", as a record holds them, up to the first empty one; empty when there are none.
using EnumerationTable = std::span<const wchar_t* const>;
CFdtVariant EnumTableToSafeArray(EnumerationTable table);
