#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The DLL or program that this code is linked into.
namespace Module {

HINSTANCE Handle() noexcept;
std::wstring Path();
// Ends with a backslash.
std::wstring Folder();

void Lock() noexcept;
void Unlock() noexcept;
bool IsLocked() noexcept;

}  // namespace Module

// A text of this module's string table.
std::optional<std::wstring> LoadText(int stringId);

// Keeps DllCanUnloadNow from answering S_OK.
class ModuleLock {
public:
    ModuleLock() noexcept { Module::Lock(); }
    ModuleLock(const ModuleLock&) noexcept : ModuleLock() {}
    ModuleLock& operator=(const ModuleLock&) = default;
    ~ModuleLock() { Module::Unlock(); }
};
