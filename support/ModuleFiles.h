#pragma once

#include <windows.h>

#include <string>

// What the DLL carries inside it, and what is installed beside it.

// A document of resource type RT_HTML, stored as ANSI text. Empty when it is missing.
std::wstring LoadHtmlResource(UINT id);

// The text itself, or the string resource that MAKEINTRESOURCEW made it from. Throws E_INVALIDARG for null, and E_FAIL
// when there is no such string.
std::wstring LoadResourceString(const wchar_t* textOrId);

// A relative path starts at the DLL's folder. A file that is not where the path says is expected directly beside the
// DLL. A URL stays as it is.
std::wstring ResolveInstalledFile(const std::wstring& path);
