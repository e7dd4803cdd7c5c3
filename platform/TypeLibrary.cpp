#include "platform/TypeLibrary.h"

#include <vector>

#include "platform/Module.h"

namespace {

std::wstring PathOf(int resource) {
    return resource == 1 ? Module::Path() : Module::Path() + L'\\' + std::to_wstring(resource);
}

std::vector<ComPtr<ITypeLib>> LoadAll() {
    std::vector<ComPtr<ITypeLib>> libraries;
    for (int resource = 1; auto library = LoadEmbeddedTypeLibrary(resource); ++resource) libraries.push_back(library);
    return libraries;
}

ComPtr<ITypeLib> RequireLibrary(int resource) {
    return Require<ITypeLib>(LoadEmbeddedTypeLibrary(resource), TYPE_E_CANTLOADLIBRARY);
}

}  // namespace

ComPtr<ITypeLib> LoadEmbeddedTypeLibrary(int resource) {
    ComPtr<ITypeLib> library;
    if (FindResourceW(Module::Handle(), MAKEINTRESOURCEW(resource), L"TYPELIB"))
        ThrowIfFailed(LoadTypeLibEx(PathOf(resource).c_str(), REGKIND_NONE, &library));
    return library;
}

ComPtr<ITypeLib> LoadRegisteredTypeLibrary(REFGUID id) noexcept {
    ComPtr<ITypeLib> library;
    LoadRegTypeLib(id, 1, 0, LOCALE_NEUTRAL, &library);
    return library;
}

ComPtr<ITypeInfo> EmbeddedTypeInfo(REFGUID id) {
    static const auto libraries = LoadAll();
    for (const auto& library : libraries) {
        ComPtr<ITypeInfo> info;
        if (SUCCEEDED(library->GetTypeInfoOfGuid(id, &info))) return info;
    }
    Throw(TYPE_E_ELEMENTNOTFOUND);
}

void RegisterEmbeddedTypeLibrary(int resource) {
    ThrowIfFailed(RegisterTypeLib(RequireLibrary(resource).Get(), PathOf(resource).data(), nullptr));
}

void UnregisterEmbeddedTypeLibrary(int resource) {
    const auto library = RequireLibrary(resource);
    TLIBATTR* attributes = nullptr;
    ThrowIfFailed(library->GetLibAttr(&attributes));
    const TLIBATTR is = *attributes;
    library->ReleaseTLibAttr(attributes);

    BSTR path = nullptr;
    if (FAILED(QueryPathOfRegTypeLib(is.guid, is.wMajorVerNum, is.wMinorVerNum, is.lcid, &path))) return;
    SysFreeString(path);
    ThrowIfFailed(UnRegisterTypeLib(is.guid, is.wMajorVerNum, is.wMinorVerNum, is.lcid, is.syskind));
}
