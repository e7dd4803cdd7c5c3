#include "components/channels/MinimalChannelObject.h"

#include "platform/Bstr.h"

STDMETHODIMP MinimalChannelObject::GetChannelPath(BSTR* path) noexcept try {
    if (path) *path = nullptr;
    return Dtm()->GetChannelPath(Bstr(m_name), path);
}
CATCH_AS_HRESULT

STDMETHODIMP MinimalChannelObject::GetChannelParameters(BSTR parameterPath, BSTR protocolId, BSTR* document) noexcept
    try {
    if (document) *document = nullptr;
    return Dtm()->GetChannelDocument(Bstr(m_name), parameterPath, protocolId, document);
}
CATCH_AS_HRESULT

STDMETHODIMP MinimalChannelObject::SetChannelParameters(BSTR parameterPath, BSTR protocolId, BSTR document,
                                                        VARIANT_BOOL* ok) noexcept try {
    if (ok) *ok = VARIANT_FALSE;
    return Dtm()->SetChannelDocument(Bstr(m_name), parameterPath, protocolId, document, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP MinimalChannelObject::Attach(BSTR name, IUnknown* dtm) noexcept try {
    m_dtm = dtm;
    m_name = TextOf(name);
    return S_OK;
}
CATCH_AS_HRESULT
