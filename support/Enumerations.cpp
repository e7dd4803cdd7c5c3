#include "support/Enumerations.h"

#include "platform/Bstr.h"
#include "platform/SafeArray.h"
#include "support/Hex.h"

namespace {

EnumEntry Parse(size_t index, const std::wstring& entry) {
    const size_t mark = entry.find_first_of(L";xX");
    if (mark == entry.npos) return {index, 0, {}};

    const bool hexadecimal = entry[mark] != L';';
    const size_t start = hexadecimal ? mark + 1 : 0;
    const size_t end = std::min(entry.find(L';'), entry.size());
    ULONG number = 0;
    bool negative = false;
    for (const wchar_t character : entry.substr(start, end - start)) {
        if (character == L'-') negative = !negative;
        if (const auto digit = HexDigitValue(character)) number = number * (hexadecimal ? 16 : 10) + *digit;
    }
    return {index, static_cast<LONG>(negative ? 0 - number : number), entry.substr(std::min(end + 1, entry.size()))};
}

template <class Member, class Value>
std::optional<EnumEntry> FindBy(const VARIANT& list, Member EnumEntry::*member, const Value& wanted) {
    for (EnumEntry& entry : GetEnumEntries(list))
        if (entry.*member == wanted) return std::move(entry);
    return std::nullopt;
}

}  // namespace

EnumEntry GetEnumEntry(const VARIANT& list, size_t index) {
    const auto texts = TextsOf(list);
    if (index >= texts.size()) Throw(E_UNEXPECTED);
    return Parse(index, TextOf(texts[index]));
}

std::vector<EnumEntry> GetEnumEntries(const VARIANT& list) {
    std::vector<EnumEntry> entries;
    if (list.vt == kTextArray && list.parray && list.parray->cDims == 1)
        for (const BSTR text : TextsOf(list)) entries.push_back(Parse(entries.size(), TextOf(text)));
    return entries;
}

std::optional<EnumEntry> FindEnumEntryByValue(const VARIANT& list, LONG value) {
    return FindBy(list, &EnumEntry::value, value);
}

std::optional<EnumEntry> FindEnumEntryByText(const VARIANT& list, std::wstring_view text) {
    return FindBy(list, &EnumEntry::text, text);
}
