#include "support/Files.h"

#include "platform/Handle.h"
#include "platform/Scope.h"
#include "platform/Text.h"

namespace {

enum class Entries { Files, Folders };

std::vector<std::wstring> List(const std::wstring& folder, const std::wstring& pattern, Entries wanted) {
    WIN32_FIND_DATAW entry;
    const HANDLE first = FindFirstFileW(JoinPath(folder, pattern).c_str(), &entry);
    if (first == INVALID_HANDLE_VALUE) return {};

    const Owned<HANDLE, FindClose> search(first);
    std::vector<std::wstring> paths;
    do {
        const std::wstring name = entry.cFileName;
        const Entries kind = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? Entries::Folders : Entries::Files;
        if (kind == wanted && name != L"." && name != L"..") paths.push_back(JoinPath(folder, name));
    } while (FindNextFileW(search.get(), &entry));
    return paths;
}

void WriteNewFile(const std::wstring& path, std::span<const BYTE> bytes) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
    const KernelHandle file(handle);
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), bytes.size(), &written, nullptr)) ThrowLastError();
    if (written != bytes.size()) Throw(HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    if (!FlushFileBuffers(handle)) ThrowLastError();
}

}  // namespace

bool FolderExists(const std::wstring& path) noexcept {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring JoinPath(std::wstring folder, const std::wstring& name) {
    if (!folder.ends_with(L'\\')) folder += L'\\';
    return folder + name;
}

std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& pattern) {
    return List(folder, pattern, Entries::Files);
}

std::optional<std::wstring> FindFileRecursive(const std::wstring& folder, const std::wstring& name) {
    // An empty folder would be the root of the drive.
    if (folder.empty() || name.empty()) return std::nullopt;
    if (const auto files = FindFiles(folder, name); !files.empty()) return files.front();
    for (const std::wstring& below : List(folder, L"*", Entries::Folders))
        if (auto path = FindFileRecursive(below, name)) return path;
    return std::nullopt;
}

std::string ReadFileBytes(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    const KernelHandle file(handle);
    const DWORD size = GetFileSize(handle, nullptr);
    if (size == INVALID_FILE_SIZE) return {};
    std::string bytes(size, '\0');
    DWORD read = 0;
    bytes.resize(ReadFile(handle, bytes.data(), size, &read, nullptr) ? read : 0);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, std::span<const BYTE> bytes) {
    const std::wstring draft = FormatBSTR(L"%s.%08X", path, NewGuid().Data1);
    ScopeExit discard([&] { DeleteFileW(draft.c_str()); });
    WriteNewFile(draft, bytes);
    if (!MoveFileExW(draft.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) ThrowLastError();
    discard.Dismiss();
}
