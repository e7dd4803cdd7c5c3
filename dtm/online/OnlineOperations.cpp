#include "dtm/online/OnlineOperations.h"

#include "communication/Answers.h"
#include "dtm/documents/ScopedDataSetLock.h"
#include "interfaces/Communication.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Debugger.h"
#include "platform/Wait.h"
#include "support/VariantArrays.h"
#include "support/VariantConversion.h"

namespace {

constexpr DWORD kVerificationWaitMs = 30000;

}  // namespace

bool OnlineOperations::AdmitsOnlineRequest() noexcept {
    if (State() == dsGOINGOFFLINE) WaitForStableState();
    return IsAboveObserver() && HasUsableChannel();
}

bool OnlineOperations::EnsureOnline() {
    if (!HasUsableChannel()) return true;
    if (State() == dsCOMMUNICATIONSET) {
        VerificationEnded().Reset();
        if (FAILED(RequestConnection())) return true;
    }
    WaitForStableState();

    // Only a device that has answered gets verified.
    if (State() == dsONLINE && CurrentVerificationStatus() != VerificationStatus::Done)
        WaitWithMessagePump(VerificationEnded().Handle(), kVerificationWaitMs);
    return CurrentVerificationStatus() != VerificationStatus::Failed;
}

VerificationStatus OnlineOperations::CurrentVerificationStatus() const {
    CFdtVariant status;
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed(
        Require<IqvFdtDeviceVerification>(ControllingUnknown())->GetVerificationSetting(status.Receive(), &ok));
    return static_cast<VerificationStatus>(VariantToULong(status));
}

STDMETHODIMP OnlineOperations::CancelAction(BSTR invokeId, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (!IsAboveObserver() || !HasUsableChannel()) return S_FALSE;
    RETURN_IF_FAILED(PostDtmMessage(CANCEL_UPDOWNLOAD, CFdtVariant(TextOf(invokeId))));
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP OnlineOperations::DownloadRequest(BSTR invokeId, BSTR parameterPath, VARIANT_BOOL* ok) noexcept {
    return RequestTransfer(DOWNLOAD, invokeId, parameterPath, ok);
}

STDMETHODIMP OnlineOperations::UploadRequest(BSTR invokeId, BSTR parameterPath, VARIANT_BOOL* ok) noexcept {
    return RequestTransfer(UPLOAD, invokeId, parameterPath, ok);
}

HRESULT OnlineOperations::RequestTransfer(DtmThreadMessage direction, BSTR invokeId, BSTR parameterPath,
                                          VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (State() == dsGOINGOFFLINE) DebuggerLine(L"11        dsGOINGOFFLINE, WaitForSignal");
    const bool admitted = AdmitsOnlineRequest();
    DebuggerLine(IsAboveObserver() ? FormatBSTR(L"11        state: %d", State()) : L"11        User Level Error");

    // A job that was refused brings no callback, so the frame must not be told to wait for one.
    const SOnlineParamData request(TextOf(invokeId), TextOf(parameterPath));
    return Answer(ok, admitted && SUCCEEDED(PostDtmMessage(direction, request.Pack())));
}
CATCH_AS_HRESULT

// Throws E_FAIL, before any bus traffic, unless the DTM is online and the frame grants the lock.
template <class Read>
HRESULT OnlineOperations::ReadUnderLock(const Read& read) {
    if (State() != dsONLINE) Throw(E_FAIL);
    HRESULT result;
    {
        const ScopedDataSetLock lock(*this);
        if (!HoldsDataSetLock()) Throw(E_FAIL);
        const HandlerBracket modification(ParameterHandler());
        const auto running = ParameterHandler().MarkTransferRunning();
        result = Attempt(read);
    }
    ReportProgress({}, 0, false);
    return SUCCEEDED(result) ? S_OK : E_FAIL;
}

HRESULT OnlineOperations::UploadParameterList(const std::wstring& cancelName) {
    auto& parameters = ParameterHandler();
    if (parameters.IsCancelFlagSet()) return E_ABORT;
    return ReadUnderLock([&] { parameters.UploadParameterGroup(parameters.GetUploadList(), cancelName); });
}

HRESULT OnlineOperations::RefreshParameterGroup(const VARIANT& request) {
    const CFdtVariant listKey = VariantToBSTR(GetVariantArrayElement(request, 0));
    const std::wstring cancelName = VariantToBSTR(GetVariantArrayElement(request, 1));

    // The flag may be left over from the last transfer that was cancelled.
    auto& parameters = ParameterHandler();
    const ScopeExit restore([&, cancelled = parameters.IsCancelFlagSet()] { parameters.SetCancelFlag(cancelled); });
    parameters.SetCancelFlag(false);

    const HRESULT result = ReadUnderLock([&] { parameters.ReadParameterGroupQuiet(listKey, cancelName); });
    Attempt([&] { parameters.RecalculateRelations(ValueSource::Device); });
    return result;
}
