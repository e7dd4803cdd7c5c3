#include "host/HeadlessRound.h"

#include <cstdio>

#include "host/HostedDtm.h"
#include "interfaces/Parameters.h"
#include "support/DisplayText.h"

namespace {

void PrintUploadedValues(const HostedDtm& dtm) {
    Variant ids;
    VARIANT_BOOL found = VARIANT_FALSE;
    ThrowIfFailed(dtm.As<IqvFDTParamList>()->GetMembers(Variant(L"UploadList"), ids.Receive(), &found));
    for (const VARIANT& id : VariantsOf(ids)) {
        Variant value;
        Bstr name;
        ThrowIfFailed(dtm.As<IqvFdtParameterHandler4>()->GetParameterVariant(
            id, value.Receive(), name.Receive(), nullptr, nullptr, nullptr, nullptr, nullptr));
        std::printf("  %4s  %-22s %s\n", ToAnsi(VariantToDisplayText(id)).c_str(), ToAnsi(name.Text()).c_str(),
                    ToAnsi(VariantToDisplayText(value)).c_str());
    }
}

void AwaitUnloading() {
    const auto unloaded = [] {
        CoFreeUnusedLibrariesEx(0, 0);
        return !GetModuleHandleW(L"VK_6930_FF.dll");
    };
    if (!Eventually(unloaded)) Throw(E_UNEXPECTED);
}

}  // namespace

void RunHeadlessRound() {
    HostedDtm dtm;
    const ScopeExit report([&] {
        for (const std::wstring& message : dtm.frame->ErrorMessages())
            std::printf("DTM: %s\n", ToAnsi(message).c_str());
    });

    dtm.SetUpNew();
    dtm.Connect();
    std::printf("Online with the simulated positioner (%zu-bit DTM).\n", 8 * sizeof(void*));
    if (!dtm.Upload()) Throw(E_FAIL);
    PrintUploadedValues(dtm);
    dtm.Disconnect();
    std::printf("Disconnected; the data set takes %zu bytes.\n", dtm.Save().size());
    dtm.Release();
    AwaitUnloading();
    std::puts("Released and unloaded.");
}
