#include "components/ParameterDisplay.h"

#include <algorithm>

#include "platform/Bstr.h"

namespace {

HRESULT Answer(VARIANT_BOOL* flag, bool value) noexcept {
    RETURN_IF_NULL(flag, E_POINTER);
    *flag = ToVariantBool(value);
    return S_OK;
}

}  // namespace

ParameterDisplay::Parameter& ParameterDisplay::Bound(long id) {
    const auto found = std::ranges::find(m_parameters, id, &Parameter::id);
    if (found == m_parameters.end()) Throw(E_INVALIDARG);
    return *found;
}

STDMETHODIMP ParameterDisplay::ConnectDtm(IUnknown* dtm, VARIANT_BOOL* ok) noexcept {
    m_dtm = dtm;
    return Answer(ok, dtm);
}

STDMETHODIMP ParameterDisplay::SetParameter(long id, BSTR name, BSTR format, VARIANT_BOOL* ok) noexcept try {
    if (!std::ranges::count(m_parameters, id, &Parameter::id)) m_parameters.push_back({id});
    Bound(id).name = TextOf(name);
    Bound(id).format = TextOf(format);
    ViewChanged();
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP ParameterDisplay::ShowValue(long id, VARIANT value) noexcept try {
    Bound(id).value = value;
    ViewChanged();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP ParameterDisplay::SetState(long id, long state) noexcept try {
    if (std::exchange(Bound(id).state, state) != state) ViewChanged();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP ParameterDisplay::ReadValue(long id, VARIANT* value) noexcept try {
    RETURN_IF_NULL(value, E_POINTER);
    *value = Variant(Bound(id).value).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP ParameterDisplay::Attach(long, IUnknown*, VARIANT_BOOL* ok) noexcept {
    return Answer(ok, true);
}

STDMETHODIMP ParameterDisplay::CheckValue(long, VARIANT, VARIANT_BOOL* invalid) noexcept {
    return Answer(invalid, false);
}

STDMETHODIMP ParameterDisplay::Disconnect(VARIANT_BOOL* ok) noexcept {
    m_dtm = nullptr;
    return Answer(ok, true);
}

STDMETHODIMP ParameterDisplay::OnLanguageChanged(long) noexcept {
    ViewChanged();
    return S_OK;
}
