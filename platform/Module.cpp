#include "platform/Module.h"

#include <atomic>

#include "platform/Error.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {
std::atomic<long> g_locks;
}

HINSTANCE Module::Handle() noexcept {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::wstring Module::Path() {
    for (DWORD capacity = MAX_PATH;; capacity *= 2) {
        std::wstring path(capacity, L'\0');
        const DWORD length = GetModuleFileNameW(Handle(), path.data(), capacity);
        if (length == 0) ThrowLastError();
        if (length < capacity) return path.substr(0, length);
    }
}

std::wstring Module::Folder() {
    const std::wstring path = Path();
    return path.substr(0, path.rfind(L'\\') + 1);
}

void Module::Lock() noexcept {
    ++g_locks;
}

void Module::Unlock() noexcept {
    --g_locks;
}

bool Module::IsLocked() noexcept {
    return g_locks != 0;
}

std::optional<std::wstring> LoadText(int stringId) {
    // With a length of 0, LoadStringW hands out a pointer into the string table.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(Module::Handle(), stringId, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0) return {};
    return std::wstring(text, length);
}
