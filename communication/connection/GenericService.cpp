// Queued requests with their listeners, and the requests whose form a protocol defines for itself.

#include "communication/Answers.h"
#include "communication/connection/qvFDT_BaseConnectionImpl.h"
#include "platform/Bstr.h"

namespace {

// Empty for what cannot be a cookie.
std::wstring CookieText(const VARIANT& cookie) {
    return cookie.vt == VT_BSTR ? TextOf(cookie.bstrVal) : std::wstring();
}

}  // namespace

STDMETHODIMP CqvFDT_BaseConnectionImpl::Advise(IUnknown* listener, VARIANT* cookie, VARIANT_BOOL* ok) noexcept try {
    if (!listener || !cookie) return E_INVALIDARG;
    ClearAnswer(ok);
    VariantInit(cookie);
    const auto self = KeepAlive();
    const auto events = Query<IqvFDTGenericCommServiceEvents>(listener);
    RETURN_IF_NULL(events, S_FALSE);
    const std::wstring text = CreateGuidBSTR();
    m_listeners[text] = events;
    *cookie = CFdtVariant(text).Detach();
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::Unadvise(VARIANT cookie, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    // Releasing a listener of another apartment can re-enter, so it leaves the map first.
    const auto listener = m_listeners.extract(CookieText(cookie));
    return Answer(ok, !listener.empty());
}
CATCH_AS_HRESULT

ComPtr<IqvFDTGenericCommServiceEvents> CqvFDT_BaseConnectionImpl::FindListener(const VARIANT& cookie) const {
    const auto found = m_listeners.find(CookieText(cookie));
    return found == m_listeners.end() ? nullptr : found->second;
}

void CqvFDT_BaseConnectionImpl::TellListener(const VARIANT& cookie, const std::wstring& requestId,
                                             const VARIANT& parameter, const VARIANT& result) const {
    if (const auto listener = FindListener(cookie)) listener->OnGenericResponse(Bstr(requestId), parameter, result);
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::UpdateParameterListAsync(VARIANT cookie, BSTR requestId, VARIANT listKey,
                                                                 VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const Hold site = HoldSite();
    const CFdtVariant ids = site->protocol->GetListParameters(listKey);
    if (ids.IsEmpty()) return S_FALSE;
    if (ids.vt != kVariantArray) return E_FAIL;

    STransactionInfo update;
    for (const ProtocolRequest& request : site->protocol->CreateReadRequests(listKey, DeviceReference())) {
        if (!request.document.empty()) update.requests.push_back(ParameterExchange(request));
    }
    if (update.requests.empty()) return S_FALSE;
    update.onDone = [this, cookie = CFdtVariant(cookie), id = TextOf(requestId)] {
        TellListener(cookie, id, CFdtVariant(), CFdtVariant());
    };
    m_queue.Push(std::move(update));
    return Answer(ok, true);
}
CATCH_AS_HRESULT

// Nothing when the link is down or the protocol has no such request.
std::optional<ChannelRequest> CqvFDT_BaseConnectionImpl::GenericTransaction(const VARIANT& request,
                                                                            const VARIANT& parameter,
                                                                            std::shared_ptr<CFdtVariant> result) {
    ProtocolRequest built;
    const auto build = [&] { built = HoldSite()->protocol->CreateGenericRequest(request, parameter, m_reference); };
    if (!m_channel || m_link != Link::Up || FAILED(Attempt(build))) return std::nullopt;
    return Transaction(built.document, [this, key = built.key, result](const std::wstring& response) {
        *result = HoldSite()->protocol->HandleGenericResponse(key, response, m_reference);
        return S_OK;
    });
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::GenericRequestSync(BSTR, VARIANT request, VARIANT parameter, VARIANT* response,
                                                           VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const auto self = KeepAlive();
    const auto result = std::make_shared<CFdtVariant>();
    const auto transaction = GenericTransaction(request, parameter, result);
    if (!transaction || FAILED(Attempt([&] { return m_pending.Await(*transaction, kRequestTimeoutMs); })))
        return S_FALSE;
    if (response) *response = result->Detach();
    return Answer(ok, true);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::GenericRequest(BSTR, VARIANT cookie, BSTR requestId, VARIANT request,
                                                       VARIANT parameter, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const auto self = KeepAlive();
    RETURN_IF_NULL(FindListener(cookie), S_FALSE);
    const auto result = std::make_shared<CFdtVariant>();
    const auto transaction = GenericTransaction(request, parameter, result);
    RETURN_IF_NULL(transaction, S_FALSE);

    const auto tell = [this, cookie = CFdtVariant(cookie), id = TextOf(requestId), parameter = CFdtVariant(parameter),
                       result] { TellListener(cookie, id, parameter, *result); };
    m_queue.Push({{*transaction}, tell});
    return Answer(ok, true);
}
CATCH_AS_HRESULT
