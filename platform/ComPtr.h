#pragma once

#include <objbase.h>
#include <wrl/client.h>

#include "platform/Error.h"

using Microsoft::WRL::ComPtr;

// Null when there is no object, or when it lacks the interface.
template <class Interface>
ComPtr<Interface> Query(IUnknown* object) noexcept {
    ComPtr<Interface> result;
    if (object) object->QueryInterface(IID_PPV_ARGS(result.GetAddressOf()));
    return result;
}

template <class Interface, class Other>
ComPtr<Interface> Query(const ComPtr<Other>& object) noexcept {
    return Query<Interface>(object.Get());
}

// As Query, for an interface that the caller cannot do without.
template <class Interface, class Object>
ComPtr<Interface> Require(const Object& object, HRESULT missing = E_NOINTERFACE) {
    auto result = Query<Interface>(object);
    if (!result) Throw(missing);
    return result;
}

template <class Interface>
ComPtr<Interface> CreateByClassId(REFCLSID classId, DWORD context = CLSCTX_INPROC_SERVER) {
    ComPtr<Interface> result;
    ThrowIfFailed(CoCreateInstance(classId, nullptr, context, IID_PPV_ARGS(result.GetAddressOf())));
    return result;
}

inline CLSID ClassIdOf(const wchar_t* progId) {
    CLSID classId;
    ThrowIfFailed(CLSIDFromProgID(progId, &classId));
    return classId;
}
