#include "platform/Registry.h"

#include "platform/Handle.h"

namespace {

using Key = Owned<HKEY, RegCloseKey>;

void Check(LSTATUS status) {
    ThrowIfFailed(HRESULT_FROM_WIN32(status));
}

Key OpenForWriting(HKEY root, const std::wstring& key) {
    HKEY opened = nullptr;
    Check(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr));
    return Key(opened);
}

}  // namespace

std::optional<std::wstring> ReadRegistryText(HKEY root, const std::wstring& key, const wchar_t* name) {
    DWORD bytes = 0;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return {};
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS) return {};
    return text.c_str();
}

void WriteRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    Check(RegSetValueExW(OpenForWriting(root, key).get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
}

void CreateRegistryKey(HKEY root, const std::wstring& key) {
    OpenForWriting(root, key);
}

void DeleteRegistryKey(HKEY root, const std::wstring& key) {
    if (const LSTATUS status = RegDeleteTreeW(root, key.c_str()); status != ERROR_FILE_NOT_FOUND) Check(status);
}
