#include "host/ManyApartments.h"

#include <rpc.h>

#include <algorithm>
#include <vector>

#include "host/FdtTypeLibrary.h"
#include "interfaces/Fdt.h"
#include "interfaces/VK_6930_FF.h"
#include "platform/TypeLibrary.h"

namespace {

std::vector<IID> InterfacesThatCrossApartments() {
    EnsureFdtTypeLibrary();
    std::vector<IID> ids{IID_IUnknown, IID_IDispatch};
    for (const GUID& libraryId : {LIBID_Fdt100, LIBID_VK_6930_FFLib}) {
        const auto library = Require<ITypeLib>(LoadRegisteredTypeLibrary(libraryId), TYPE_E_LIBNOTREGISTERED);
        for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
            ComPtr<ITypeInfo> type;
            TYPEATTR* attributes = nullptr;
            ThrowIfFailed(library->GetTypeInfo(index, &type));
            ThrowIfFailed(type->GetTypeAttr(&attributes));
            if (attributes->wTypeFlags & TYPEFLAG_FDUAL) ids.push_back(attributes->guid);
            type->ReleaseTypeAttr(attributes);
        }
    }
    return ids;
}

// Claims to have them all. It is only offered, and never called.
struct Placeholder final : IUnknown {
    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override {
        *result = std::ranges::count(interfaces, iid) ? this : nullptr;
        return *result ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return 2; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }

    const std::vector<IID> interfaces = InterfacesThatCrossApartments();
};

}  // namespace

void AllowManyApartments() {
    // Wine starts to listen again whenever an interface comes into use, so all of them stay in use from here on.
    static Placeholder placeholder;
    for (const IID& iid : placeholder.interfaces) {
        ComPtr<IStream> offer;
        ThrowIfFailed(CoMarshalInterThreadInterfaceInStream(iid, &placeholder, &offer));
    }
    while (RpcMgmtStopServerListening(nullptr) == RPC_S_OK) {
    }
}
