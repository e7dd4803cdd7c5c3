#include "support/ModuleFiles.h"

#include "platform/Error.h"
#include "platform/Module.h"
#include "platform/Text.h"

namespace {

constexpr WORD kHtmlResourceType = 23;

bool Contains(std::wstring_view text, std::wstring_view part) noexcept {
    return text.find(part) != text.npos;
}

bool IsAbsolute(std::wstring_view path) noexcept {
    return Contains(path, L":\\") || Contains(path, L":/") || path.starts_with(L"\\\\");
}

}  // namespace

std::wstring LoadHtmlResource(UINT id) {
    const HINSTANCE module = Module::Handle();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(kHtmlResourceType));
    if (!resource) return {};
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    return bytes ? AnsiToBSTR({bytes, SizeofResource(module, resource)}, CP_ACP) : std::wstring();
}

std::wstring LoadResourceString(const wchar_t* textOrId) {
    if (!textOrId) Throw(E_INVALIDARG);
    if (!IS_INTRESOURCE(textOrId)) return textOrId;
    auto text = LoadText(LOWORD(textOrId));
    if (!text) Throw(E_FAIL);
    return std::move(*text);
}

std::wstring ResolveInstalledFile(const std::wstring& path) {
    if (Contains(path, L"://")) return path;
    const std::wstring full = IsAbsolute(path) ? path : Module::Folder() + path;
    if (GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES) return full;
    return Module::Folder() + path.substr(path.find_last_of(L"/\\") + 1);
}
