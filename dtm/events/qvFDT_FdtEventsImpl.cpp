#include "dtm/events/qvFDT_FdtEventsImpl.h"

#include "communication/Answers.h"

STDMETHODIMP CqvFDT_FdtEventsImpl::OnParameterChanged(BSTR, BSTR document) noexcept try {
    return ParameterHandler().ImportChangeDocument(TextOf(document));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_FdtEventsImpl::OnLockDataSet(BSTR, BSTR) noexcept try {
    m_lock.SetHeldElsewhere(true);
    RETURN_IF_FAILED(ParameterHandler().NotifyControls(AXN_SET_DATASET_EDITABLE, false));
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_FdtEventsImpl::OnUnlockDataSet(BSTR, BSTR, VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    m_lock.SetHeldElsewhere(false);
    // The open controls may edit the data set again, as they were told that they may not when it was locked.
    Attempt([this] { ThrowIfFailed(ParameterHandler().NotifyControls(AXN_SET_DATASET_EDITABLE, true)); });
    return Answer(ok, true);
}
