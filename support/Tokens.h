#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

// Takes the text before the first separator, and that separator, off the rest. The last token leaves it empty.
inline std::wstring SplitFirstToken(std::wstring& rest, std::wstring_view separators) {
    const size_t end = rest.find_first_of(separators);
    std::wstring token = rest.substr(0, end);
    rest.erase(0, end == rest.npos ? end : end + 1);
    return token;
}

// Without the blanks and tabs at both ends.
inline std::wstring Trimmed(std::wstring text) {
    text.erase(text.find_last_not_of(L" \t") + 1);
    return text.erase(0, text.find_first_not_of(L" \t"));
}

// The number that the whole text writes, in the form that from_chars reads; none when anything is left over.
template <class T>
std::optional<T> ParsedNumber(std::string_view text) {
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}
