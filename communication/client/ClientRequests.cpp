// The requests that the client hands on to a connection.

#include <algorithm>

#include "communication/Answers.h"
#include "communication/client/qvFDT_GenericCommClientImpl.h"
#include "platform/Bstr.h"
#include "platform/Scope.h"
#include "support/FdtVariant.h"

template <class Interface>
ComPtr<Interface> CqvFDT_GenericCommClientImpl::ConnectionForAddress(const VARIANT& parameterId) const {
    return Require<Interface>(m_connections.ForAddress(ControllingUnknown(), parameterId));
}

template <class Interface>
ComPtr<Interface> CqvFDT_GenericCommClientImpl::ConnectionForList(const VARIANT& listKey) const {
    RequireClientState(dsONLINE);
    return Require<Interface>(m_connections.ForParameterList(ControllingUnknown(), listKey));
}

ComPtr<IqvFDTGenericCommService> CqvFDT_GenericCommClientImpl::GenericService(BSTR protocolId) const {
    return Require<IqvFDTGenericCommService>(m_connections.ForProtocol(TextOf(protocolId)));
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::ReadParameter(VARIANT parameterId, VARIANT_BOOL* sent) noexcept try {
    ClearAnswer(sent);
    return ConnectionForAddress<IqvFdtCommunicationClient4>(parameterId)->ReadParameter(parameterId, sent);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::WriteParameter(VARIANT parameterId, VARIANT value,
                                                          VARIANT_BOOL* sent) noexcept try {
    ClearAnswer(sent);
    return ConnectionForAddress<IqvFdtCommunicationClient4>(parameterId)->WriteParameter(parameterId, value, sent);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::ReadParameterSync(VARIANT parameterId, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    return ConnectionForAddress<IqvFdtSyncCommunicationClient>(parameterId)->ReadParameterSync(parameterId, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::WriteParameterSync(VARIANT parameterId, VARIANT value,
                                                              VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    return ConnectionForAddress<IqvFdtSyncCommunicationClient>(parameterId)->WriteParameterSync(parameterId, value, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::ReadParameterDirect(VARIANT parameterId, VARIANT* value) noexcept try {
    RETURN_IF_NULL(value, E_INVALIDARG);
    VariantInit(value);
    RequireClientState(dsONLINE);
    return ConnectionForAddress<IqvFdtDirectParameterAccess>(parameterId)->ReadParameterDirect(parameterId, value);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::WriteParameterDirect(VARIANT parameterId, VARIANT value) noexcept try {
    RequireClientState(dsONLINE);
    return ConnectionForAddress<IqvFdtDirectParameterAccess>(parameterId)->WriteParameterDirect(parameterId, value);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GenericRequestSync(BSTR protocolId, VARIANT request, VARIANT parameter,
                                                              VARIANT* response, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    RETURN_IF_NULL(m_channel, S_FALSE);
    return GenericService(protocolId)->GenericRequestSync(protocolId, request, parameter, response, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GenericRequest(BSTR protocolId, VARIANT cookie, BSTR requestId,
                                                          VARIANT request, VARIANT parameter, VARIANT_BOOL* ok) noexcept
    try {
    ClearAnswer(ok);
    RETURN_IF_NULL(m_channel, S_FALSE);
    return GenericService(protocolId)->GenericRequest(protocolId, cookie, requestId, request, parameter, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::Advise(IUnknown* listener, VARIANT* cookie, VARIANT_BOOL* ok) noexcept try {
    if (!listener || !cookie) return E_INVALIDARG;
    ClearAnswer(ok);
    return GenericService()->Advise(listener, cookie, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::Unadvise(VARIANT cookie, VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    return GenericService()->Unadvise(cookie, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::UpdateParameterListAsync(VARIANT cookie, BSTR requestId, VARIANT listKey,
                                                                    VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    return ConnectionForList<IqvFDTGenericCommService2>(listKey)->UpdateParameterListAsync(cookie, requestId, listKey,
                                                                                           ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::ReadParameterList(VARIANT listKey, VARIANT_BOOL applyValues,
                                                             VARIANT_BOOL* ok) noexcept {
    return ReadParameterList(listKey, nullptr, applyValues, ok);
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::WriteParameterList(VARIANT listKey, VARIANT_BOOL useDataSetValues,
                                                              VARIANT_BOOL* ok) noexcept {
    return WriteParameterList(listKey, nullptr, useDataSetValues, ok);
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::ReadParameterList(VARIANT listKey, BSTR cancelName, VARIANT_BOOL applyValues,
                                                             VARIANT_BOOL* ok) noexcept try {
    return TransferList(&IqvFDTCommClientTransferParamList2::ReadParameterList, listKey, cancelName, applyValues, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::WriteParameterList(VARIANT listKey, BSTR cancelName,
                                                              VARIANT_BOOL useDataSetValues, VARIANT_BOOL* ok) noexcept
    try {
    return TransferList(&IqvFDTCommClientTransferParamList2::WriteParameterList, listKey, cancelName, useDataSetValues,
                        ok);
}
CATCH_AS_HRESULT

HRESULT CqvFDT_GenericCommClientImpl::TransferList(ListOperation operation, const VARIANT& listKey, BSTR cancelName,
                                                   VARIANT_BOOL option, VARIANT_BOOL* ok) {
    ClearAnswer(ok);
    const auto connection = ConnectionForList<IqvFDTCommClientTransferParamList2>(listKey);
    const auto entry = m_transfers.insert(m_transfers.end(), {TextOf(cancelName), connection});
    const ScopeExit forget([&] { m_transfers.erase(entry); });
    return (connection.Get()->*operation)(listKey, cancelName, option, ok);
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::CancelTransfer(BSTR cancelName, VARIANT_BOOL* found) noexcept try {
    ClearAnswer(found);
    const std::wstring name = TextOf(cancelName);
    const auto entry = std::ranges::find(m_transfers, name, &STransferCancelEntry::name);
    if (name.empty() || entry == m_transfers.end()) return S_FALSE;
    return entry->connection->CancelTransfer(cancelName, found);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::Subscribe(BSTR protocolId, VARIANT items) noexcept try {
    return RequestSubscription(L"subscribe", protocolId, items);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::Unsubscribe(BSTR protocolId, VARIANT items) noexcept try {
    return RequestSubscription(L"unsubscribe", protocolId, items);
}
CATCH_AS_HRESULT

HRESULT CqvFDT_GenericCommClientImpl::RequestSubscription(const wchar_t* request, BSTR protocolId,
                                                          const VARIANT& items) {
    CFdtVariant response;
    VARIANT_BOOL ok = VARIANT_FALSE;
    GenericService(protocolId)->GenericRequestSync(protocolId, CFdtVariant(request), items, response.Receive(), &ok);
    return ok ? S_OK : E_FAIL;
}
