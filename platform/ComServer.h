#pragma once

#include <comcat.h>

#include <span>

#include "platform/ComObject.h"

// How a container is to treat each of our ActiveX controls.
inline constexpr DWORD kControlStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                        OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

// One class of an in-process server: how it is made, and what the registry says of it.
struct ClassEntry {
    const CLSID& classId;
    ComPtr<IUnknown> (*create)(IUnknown* outer);
    const wchar_t* progId;  // without the version
    const wchar_t* description;
    bool control = false;
    int toolboxBitmap = 0;
    std::span<const CATID> categories = {};
    const GUID* typeLibrary = nullptr;  // when it is not the server's own
};

template <class Class>
ComPtr<IUnknown> Creator(IUnknown* outer) {
    return ComInstance<Class>::Make(outer).second;
}

// What stands behind the four exports of a DLL. Its type library is its TYPELIB resource 1.
struct ComServer {
    const GUID& typeLibrary;
    std::span<const ClassEntry> classes;

    static HRESULT CanUnloadNow() noexcept { return Module::IsLocked() ? S_FALSE : S_OK; }
    HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** result) const noexcept;
    // Both stop at the first failure, and undo nothing.
    HRESULT Register() const noexcept;
    HRESULT Unregister() const noexcept;
};
