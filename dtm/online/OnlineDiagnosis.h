#pragma once

#include "dtm/DtmContext.h"
#include "platform/Dual.h"

// Looks at the device inside the frame's call, going online first if need be. It changes no value of the DTM's.
class OnlineDiagnosis : public virtual DtmContext, public Dual<IDtmOnlineDiagnosis> {
public:
    using Interfaces = InterfaceTable<IDtmOnlineDiagnosis>;

    STDMETHODIMP Compare(BSTR* result) noexcept override;
    STDMETHODIMP GetDeviceStatus(BSTR* status) noexcept override;

protected:
    ~OnlineDiagnosis() = default;
};
