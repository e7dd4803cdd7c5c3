#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace detail {

std::wstring Printf(const wchar_t* format, ...);

inline const wchar_t* PrintfArgument(const std::wstring& text) noexcept {
    return text.c_str();
}

inline const wchar_t* PrintfArgument(const wchar_t* text) noexcept {
    return text ? text : L"";
}

template <class Number>
requires std::is_arithmetic_v<Number> || std::is_enum_v<Number> Number PrintfArgument(Number number)
noexcept {
    return number;
}

}  // namespace detail

// printf for wide texts: %s takes a std::wstring or a wide pointer. The format is always our own, never outside text.
// Throws E_FAIL for a result of 0x80000 characters or more.
template <class... Arguments>
std::wstring FormatBSTR(const wchar_t* format, const Arguments&... arguments) {
    return detail::Printf(format, detail::PrintfArgument(arguments)...);
}

std::wstring AnsiToBSTR(std::string_view text, UINT codePage = CP_THREAD_ACP);
std::string ToAnsi(std::wstring_view text, UINT codePage = CP_THREAD_ACP);

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) noexcept;
std::wstring RemoveChars(std::wstring text, std::wstring_view characters);

// 36 characters, upper case, without braces.
std::wstring GuidToBSTR(REFGUID guid);
std::wstring GuidInBraces(REFGUID guid);
GUID NewGuid();

inline std::wstring CreateGuidBSTR() {
    return GuidToBSTR(NewGuid());
}
