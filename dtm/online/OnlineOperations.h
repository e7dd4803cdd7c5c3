#pragma once

#include "dtm/kernel/DtmKernel.h"

// Uploads and downloads. A request only posts the job; the worker thread comes back for the transfer itself.
class OnlineOperations : public virtual DtmKernel, public Dual<IDtmOnlineParameter> {
public:
    using Interfaces = InterfaceTable<IDtmOnlineParameter>;

    // IDtmOnlineParameter. A request does not take the DTM online: offline, its transfer is reported as failed.
    STDMETHODIMP CancelAction(BSTR invokeId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP DownloadRequest(BSTR invokeId, BSTR parameterPath, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP UploadRequest(BSTR invokeId, BSTR parameterPath, VARIANT_BOOL* ok) noexcept override;

    // DtmContext
    bool AdmitsOnlineRequest() noexcept override;
    bool EnsureOnline() override;

protected:
    ~OnlineOperations() = default;

    // Both pump messages, and answer E_FAIL unless the whole list was read.
    HRESULT UploadParameterList(const std::wstring& cancelName);
    // Reads device values only. The request is {list key, cancel name}.
    HRESULT RefreshParameterGroup(const VARIANT& request);

private:
    bool HasUsableChannel() const noexcept { return State() >= dsCOMMUNICATIONSET && State() != dsGOINGOFFLINE; }
    HRESULT RequestTransfer(DtmThreadMessage direction, BSTR invokeId, BSTR parameterPath, VARIANT_BOOL* ok) noexcept;
    template <class Read>
    HRESULT ReadUnderLock(const Read& read);
    VerificationStatus CurrentVerificationStatus() const;
};
