#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A null name means the key's default value.

// Needs read access only.
std::optional<std::wstring> ReadRegistryText(HKEY root, const std::wstring& key, const wchar_t* name = nullptr);

// Creates the key when it is missing.
void WriteRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text);
void CreateRegistryKey(HKEY root, const std::wstring& key);

// With everything below it. A key that is not there is no failure.
void DeleteRegistryKey(HKEY root, const std::wstring& key);
