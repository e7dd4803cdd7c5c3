#pragma once

#include <ole2.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An enumeration list is an array of texts that read "value;text", such as "0x04;Configuration change".
struct EnumEntry {
    size_t index;
    LONG value;
    std::wstring text;
};

// Throws E_INVALIDARG for a value that is no such list, and E_UNEXPECTED for an index beyond it.
EnumEntry GetEnumEntry(const VARIANT& list, size_t index);

// These take a value that is no such list as a list without entries.
std::vector<EnumEntry> GetEnumEntries(const VARIANT& list);
std::optional<EnumEntry> FindEnumEntryByValue(const VARIANT& list, LONG value);
std::optional<EnumEntry> FindEnumEntryByText(const VARIANT& list, std::wstring_view text);
