#include "platform/Text.h"

#include <objbase.h>

#include <cstdarg>
#include <cstdio>

#include "platform/Error.h"

std::wstring detail::Printf(const wchar_t* format, ...) {
    constexpr int kLongest = 0x80000;

    va_list arguments;
    va_start(arguments, format);
    const int length = _vscwprintf(format, arguments);
    va_end(arguments);
    if (length < 0 || length >= kLongest) Throw(E_FAIL);

    std::wstring text(length, L'\0');
    va_start(arguments, format);
    _vsnwprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::wstring AnsiToBSTR(std::string_view text, UINT codePage) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string ToAnsi(std::wstring_view text, UINT codePage) {
    const int size = static_cast<int>(text.size());
    std::string narrow(WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
    return narrow;
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) noexcept {
    const int size = static_cast<int>(a.size());
    return a.size() == b.size() &&
           (a.empty() || CompareStringOrdinal(a.data(), size, b.data(), size, TRUE) == CSTR_EQUAL);
}

std::wstring RemoveChars(std::wstring text, std::wstring_view characters) {
    std::erase_if(text, [&](wchar_t c) { return characters.find(c) != characters.npos; });
    return text;
}

std::wstring GuidInBraces(REFGUID guid) {
    wchar_t text[39];
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

std::wstring GuidToBSTR(REFGUID guid) {
    return RemoveChars(GuidInBraces(guid), L"{}");
}

GUID NewGuid() {
    // Without a network card the system can still make a GUID that is unique on this computer, which is enough here.
    const HRESULT kUniqueOnlyHere = HRESULT_FROM_WIN32(RPC_S_UUID_LOCAL_ONLY);
    GUID guid;
    if (const HRESULT created = CoCreateGuid(&guid); FAILED(created) && created != kUniqueOnlyHere) Throw(E_FAIL);
    return guid;
}
