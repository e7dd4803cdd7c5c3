#pragma once

#include <string>

#include "dtm/DtmContext.h"
#include "interfaces/Parameters.h"
#include "platform/Dual.h"

// Checks the data set by itself, and against the data set of another instance in the frame's project.
class DataSetDiagnosis : public virtual DtmContext, public Dual<IDtmDiagnosis> {
public:
    using Interfaces = InterfaceTable<IDtmDiagnosis>;

    STDMETHODIMP Verify(VARIANT_BOOL* valid) noexcept override;
    STDMETHODIMP InitCompare(BSTR systemTag, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP Compare(VARIANT_BOOL* equal) noexcept override;
    STDMETHODIMP ReleaseCompare(VARIANT_BOOL* ok) noexcept override;

protected:
    ~DataSetDiagnosis() = default;

private:
    bool MayCompare() const noexcept { return IsAboveObserver() && State() >= dsCONFIGURED; }

    std::wstring m_referenceTag;
    ComPtr<IqvFdtParameterInfo> m_reference;  // from InitCompare to ReleaseCompare
    bool m_comparing = false;
};
