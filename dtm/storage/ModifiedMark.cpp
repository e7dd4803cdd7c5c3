// When the frame is asked to save, and what follows once it has.

#include "dtm/storage/qvFDT_PersistXXXImpl.h"
#include "interfaces/Channels.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Com.h"

namespace {

constexpr wchar_t kChangeDocument[] =
    L"<?xml version=\"1.0\"?> \r\n<OnParameterChangedDocument> \r\n\t%s \r\n</OnParameterChangedDocument> \r\n";

}  // namespace

STDMETHODIMP CqvFDT_PersistXXXImpl::NotifyParametersChanged(long modified) noexcept {
    return OnDataSetModified(modified != FALSE);
}

STDMETHODIMP CqvFDT_PersistXXXImpl::IsDirty(long* modified) noexcept {
    RETURN_IF_NULL(modified, E_INVALIDARG);
    *modified = m_modified;
    return S_OK;
}

HRESULT CqvFDT_PersistXXXImpl::OnDataSetModified(bool modified) noexcept try {
    // What happens to the data set while it is being set up is no change.
    if (!m_modified && !InState(dsCONFIGURED, dsONLINE)) return S_OK;
    m_modified = modified;
    if (modified) {
        if (m_openBrackets == 0) RequestSave();
    } else if (Setup().container) {
        // The data set is stored, whether or not this news gets out. Posting can re-enter, and what changes then
        // belongs in the next document.
        std::wstring document;
        Attempt([&] { document = ChangeDocument(); });
        ForgetChanges();
        if (!document.empty()) PostDtmMessage(PARAMETER_CHANGED, CFdtVariant(document));
        UnlockDataSet();
    }
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT CqvFDT_PersistXXXImpl::ModifyBracket(bool begin) noexcept try {
    if (begin)
        ++m_openBrackets;
    else if (m_openBrackets > 0 && --m_openBrackets == 0 && m_modified)
        RequestSave();
    return S_OK;
}
CATCH_AS_HRESULT

void CqvFDT_PersistXXXImpl::RequestSave() {
    const ComPtr<IFdtContainer> container = Setup().container;
    VARIANT_BOOL saved = VARIANT_FALSE;
    if (container && InState(dsINITIALIZED, dsONLINE)) container->SaveRequest(Bstr(Setup().systemTag), &saved);
}

// The frame passes it on to the other instances that have the same data set open. Empty when nothing has changed.
std::wstring CqvFDT_PersistXXXImpl::ChangeDocument() {
    std::wstring changes = ParameterHandler().ExportParametersText({.persistentOnly = true, .changedOnly = true});
    if (const auto channels = Self<IqvFdtChannelPersist>()) {
        Bstr text;
        ThrowIfFailed(channels->WriteChannelCollection(text.Receive()));
        changes += text.Text();
    }
    return changes.empty() ? changes : FormatBSTR(kChangeDocument, changes);
}

void CqvFDT_PersistXXXImpl::ForgetChanges() {
    CqvFDT_ParameterHandlerImpl& parameters = ParameterHandler();
    for (const ParameterId id : parameters.ParameterIds())
        Attempt([&] { parameters.SetFlag(id, PARAM_CHANGED, false); });
    if (const auto channels = Self<IqvFdtChannelPersist>()) channels->SetPersistFlag(VARIANT_FALSE);
}
