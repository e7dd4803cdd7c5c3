#pragma once

#include "platform/TypeLibrary.h"

// Serves the IDispatch of one dual interface. DISPIDs repeat between interfaces, so each has its own.
template <class Interface>
class Dual : public Interface {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        RETURN_IF_NULL(count, E_POINTER);
        *count = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept override try {
        RETURN_IF_NULL(info, E_POINTER);
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        *info = EmbeddedTypeInfo(__uuidof(Interface)).Detach();
        return S_OK;
    }
    CATCH_AS_HRESULT

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) noexcept override try {
        return EmbeddedTypeInfo(__uuidof(Interface))->GetIDsOfNames(names, count, ids);
    }
    CATCH_AS_HRESULT

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) noexcept override try {
        return EmbeddedTypeInfo(__uuidof(Interface))
            ->Invoke(static_cast<Interface*>(this), id, flags, arguments, result, exception, badArgument);
    }
    CATCH_AS_HRESULT
};
