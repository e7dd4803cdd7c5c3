#include "dtm/lifecycle/DataSetDiagnosis.h"

#include "dtm/documents/DataSetValidity.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/VariantConversion.h"

namespace {

bool HasSameDataSet(IqvFdtParameterInfo& reference, const std::vector<ParInfo>& records) {
    CFdtVariant count;
    ThrowIfFailed(reference.GetParameterCount(count.Receive()));
    if (count.vt != VT_UI4 || count.ulVal != records.size()) return false;

    ULONG position = 0;
    for (const ParInfo& own : records) {
        CFdtVariant id;
        if (FAILED(reference.GetParameterId(CFdtVariant(position++), id.Receive()))) return false;
        if (!IsEqualVariant(id, CFdtVariant(own.m_lId))) return false;
        if (!own.m_bPersistent) continue;

        CFdtVariant value;
        if (FAILED(reference.GetInfo(id, CFdtVariant(PARINFO_VALUE), value.Receive()))) return false;
        if (!IsEqualVariant(value, own.m_vValue)) return false;
    }
    return true;
}

}  // namespace

STDMETHODIMP DataSetDiagnosis::Verify(VARIANT_BOOL* valid) noexcept try {
    RETURN_IF_NULL(valid, E_INVALIDARG);
    *valid = VARIANT_FALSE;
    if (State() < dsCONFIGURED) return S_FALSE;
    *valid = ToVariantBool(IsDataSetValid(*this));
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP DataSetDiagnosis::InitCompare(BSTR systemTag, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (!MayCompare()) return S_FALSE;
    if (m_reference) return S_OK;

    const auto topology = Require<IFdtTopology>(Setup().container, E_POINTER);
    ComPtr<IDtm> instance;
    RETURN_IF_FAILED(topology->GetDtmForSystemTag(systemTag, &instance));
    if (!instance) return S_OK;

    m_referenceTag = TextOf(systemTag);
    m_reference = Query<IqvFdtParameterInfo>(instance);
    *ok = ToVariantBool(m_reference.Get() != nullptr);

    VARIANT_BOOL givenBack = VARIANT_FALSE;
    if (!m_reference) RETURN_IF_FAILED(topology->ReleaseDtmForSystemTag(systemTag, &givenBack));
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP DataSetDiagnosis::Compare(VARIANT_BOOL* equal) noexcept try {
    RETURN_IF_NULL(equal, E_INVALIDARG);
    *equal = VARIANT_FALSE;
    if (!MayCompare()) return S_FALSE;
    if (!m_reference) return S_OK;

    const ScopedValue comparing(m_comparing, true);
    *equal = ToVariantBool(HasSameDataSet(*m_reference.Get(), ParameterHandler().Records()));
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP DataSetDiagnosis::ReleaseCompare(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (!MayCompare()) return S_FALSE;
    if (!m_reference || m_comparing) return S_OK;

    const auto topology = Require<IFdtTopology>(Setup().container, E_POINTER);
    RETURN_IF_FAILED(topology->ReleaseDtmForSystemTag(Bstr(m_referenceTag), ok));
    if (*ok) m_reference.Reset();
    return S_OK;
}
CATCH_AS_HRESULT
