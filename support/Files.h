#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

bool FolderExists(const std::wstring& path) noexcept;

// With exactly one backslash between the two.
std::wstring JoinPath(std::wstring folder, const std::wstring& name);

// The paths of the files directly in a folder whose names match a pattern such as "*.xml".
std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& pattern);

// Depth first; a file directly in the folder wins.
std::optional<std::wstring> FindFileRecursive(const std::wstring& folder, const std::wstring& name);

// Empty when the file cannot be read.
std::string ReadFileBytes(const std::wstring& path);

// Throws the system's error, and then leaves a file of that name as it was.
void WriteFileBytes(const std::wstring& path, std::span<const BYTE> bytes);
