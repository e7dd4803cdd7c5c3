#pragma once

#include "dtm/kernel/DtmKernel.h"

// What the frame tells about other instances that work on the same data set.
class CqvFDT_FdtEventsImpl : public virtual DtmKernel, public Dual<IFdtEvents> {
public:
    using Interfaces = InterfaceTable<IFdtEvents>;

    STDMETHODIMP OnChildParameterChanged(BSTR) noexcept override { return S_OK; }
    STDMETHODIMP OnParameterChanged(BSTR systemTag, BSTR document) noexcept override;
    STDMETHODIMP OnLockDataSet(BSTR systemTag, BSTR userName) noexcept override;
    STDMETHODIMP OnUnlockDataSet(BSTR systemTag, BSTR userName, VARIANT_BOOL* ok) noexcept override;

protected:
    ~CqvFDT_FdtEventsImpl() = default;
};
