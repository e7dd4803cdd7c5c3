// The client's connections, and the DTM's online state that follows them.

#include "communication/Answers.h"
#include "communication/client/qvFDT_GenericCommClientImpl.h"
#include "interfaces/DtmCore.h"
#include "interfaces/DtmServices.h"
#include "platform/Bstr.h"
#include "platform/Debugger.h"
#include "platform/SafeArray.h"
#include "platform/Text.h"
#include "support/DtmStateOf.h"
#include "support/FdtVariant.h"

namespace {

bool AcceptsGoingOnline(const SConnectionEntry& entry) {
    VARIANT_BOOL sent = VARIANT_FALSE;
    return SUCCEEDED(Require<IqvFdtCommClientOnlineState>(entry.connection)->GoOnline(&sent)) && sent;
}

HRESULT AnswerIds(const ConnectionList::Entries& entries, VARIANT* answer) {
    RETURN_IF_NULL(answer, E_INVALIDARG);
    VariantInit(answer);
    if (entries.empty()) return S_FALSE;
    std::vector<std::wstring> ids;
    for (const auto& entry : entries) ids.push_back(entry.id);
    *answer = MakeVariantArray(ids).Detach();
    return S_OK;
}

}  // namespace

DtmState CqvFDT_GenericCommClientImpl::ClientState() const {
    return DtmStateOf(Require<IqvFdtBaseDTM>(ControllingUnknown(), E_POINTER));
}

void CqvFDT_GenericCommClientImpl::RequireClientState(DtmState state) const {
    if (ClientState() != state) Throw(E_FAIL);
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::GoOnline(VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    RETURN_IF_NULL(m_channel, E_POINTER);
    RequireClientState(dsGOINGONLINE);
    if (m_supportedProtocols.empty()) return E_UNEXPECTED;
    m_linkLoss.Withdraw();

    for (const std::wstring& category : ChannelBusCategories()) {
        for (const SSupportedProtocol& supported : m_supportedProtocols) {
            if (EqualsIgnoringCase(supported.id, category) && ConnectOver(supported)) return Answer(ok, true);
        }
    }
    return E_FAIL;
}
CATCH_AS_HRESULT

bool CqvFDT_GenericCommClientImpl::ConnectOver(const SSupportedProtocol& supported) {
    for (const SConnectionEntry& entry : m_connections.OfProtocol(supported.id)) {
        if (AcceptsGoingOnline(entry)) return true;
        // Requests go to a protocol's first connection, so one that is down must not stay ahead of its replacement.
        m_connections.Remove(entry.id);
    }
    return AcceptsGoingOnline(CreateConnectionObject(supported));
}

SConnectionEntry CqvFDT_GenericCommClientImpl::CreateConnectionObject(const SSupportedProtocol& supported) {
    const auto connection = CreateByClassId<IqvFDTConnectionObject>(supported.connectionClass, CLSCTX_ALL);
    Bstr id;
    ThrowIfFailed(connection->Initialize(Bstr(supported.id), ControllingUnknown(), m_channel.Get(), Bstr(SchemaPath()),
                                         id.Receive()));
    const SConnectionEntry entry{connection, supported.id, id.Text()};
    m_connections.Add(entry);
    return entry;
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::GoOffline(VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    RequireClientState(dsGOINGOFFLINE);
    for (const SConnectionEntry& entry : m_connections.All()) {
        VARIANT_BOOL offline = VARIANT_FALSE;
        RETURN_IF_FAILED(Require<IqvFdtCommClientOnlineState>(entry.connection)->GoOffline(&offline));
        if (!offline) return S_FALSE;
    }
    return Answer(ok, true);
}
CATCH_AS_HRESULT

void CqvFDT_GenericCommClientImpl::SetFirstConnected() {
    const auto entries = m_connections.All();
    if (entries.empty()) return;
    SetConnected(entries.front().id, true);
    FollowConnections();
}

void CqvFDT_GenericCommClientImpl::SetConnected(const std::wstring& connectionId, bool connected) {
    DebuggerLine(L"5        SetConnected");
    if (!m_connections.Mark(connectionId, connected)) Throw(E_FAIL);
}

// A change of state pumps messages, and the frame may go online again meanwhile: the list must be in order by now.
void CqvFDT_GenericCommClientImpl::FollowConnections() {
    const DtmState state = ClientState();
    if (m_connections.Connected().empty()) {
        if (state >= dsGOINGONLINE) Self<IqvFdtBaseDTM>()->SetDtmState(dsCOMMUNICATIONSET);
    } else if (state < dsGOINGOFFLINE) {
        DebuggerLine(L"6        Set dsONLINE (SetConnected)");
        Self<IqvFdtBaseDTM>()->SetDtmState(dsONLINE);
    }
}

void CqvFDT_GenericCommClientImpl::EndConnection(const std::wstring& connectionId) {
    SetConnected(connectionId, false);
    m_connections.Remove(connectionId);
    if (m_connections.Connected().empty()) FollowConnections();
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::ConnectionAborted(BSTR connectionId) noexcept try {
    const bool expected = m_linkLoss.Covers(GetTickCount64());
    EndConnection(TextOf(connectionId));
    DebuggerLine(L"OnAbort DTM Event");
    if (const auto user = Self<IqvFdtActiveXContainer>(); user && !expected) {
        LONG answer = IDOK;
        user->ShowUserMessage(Bstr(L"Failed to connect to Device. Please Disconnect from Device"), Bstr(L""),
                              CFdtVariant(LONG{MB_ICONERROR | MB_OK}), &answer);
    }
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::ExpectLinkLoss(VARIANT_BOOL expected) noexcept {
    if (expected)
        m_linkLoss.Announce();
    else
        m_linkLoss.Withdraw();
    return S_OK;
}

STDMETHODIMP CqvFDT_GenericCommClientImpl::ConfirmLinkLoss() noexcept {
    m_linkLoss.Confirm(GetTickCount64());
    return S_OK;
}

// The DTM is not online before the device itself has answered.
STDMETHODIMP CqvFDT_GenericCommClientImpl::ConnectResponse(BSTR, VARIANT_BOOL, VARIANT, BSTR) noexcept try {
    DebuggerLine(L"2        COC_ConnectResponse");
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::DisconnectResponse(BSTR connectionId, VARIANT_BOOL disconnected, VARIANT,
                                                              BSTR) noexcept try {
    if (disconnected) {
        EndConnection(TextOf(connectionId));
    } else {
        SetConnected(TextOf(connectionId), true);
        FollowConnections();
    }
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetConnectionCount(LONG* count) noexcept try {
    RETURN_IF_NULL(count, E_INVALIDARG);
    *count = static_cast<LONG>(m_connections.All().size());
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetConnectionByIndex(LONG index, IUnknown** connection) noexcept try {
    RETURN_IF_NULL(connection, E_INVALIDARG);
    *connection = nullptr;
    if (index < 0) return E_INVALIDARG;
    const auto entries = m_connections.All();
    if (index >= std::ssize(entries)) return DISP_E_OVERFLOW;
    *connection = Require<IUnknown>(entries[index].connection).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetConnectionById(BSTR id, IUnknown** connection) noexcept try {
    RETURN_IF_NULL(connection, E_INVALIDARG);
    *connection = nullptr;
    *connection = Require<IUnknown>(m_connections.ById(TextOf(id), E_FAIL).connection).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetConnectionIdsForProtocol(BSTR protocolId, VARIANT* ids) noexcept try {
    return AnswerIds(m_connections.OfProtocol(TextOf(protocolId)), ids);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::GetConnectedConnectionIds(VARIANT* ids) noexcept try {
    return AnswerIds(m_connections.Connected(), ids);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::CreateConnection(BSTR protocolId, BSTR* connectionId) noexcept try {
    RETURN_IF_NULL(connectionId, E_INVALIDARG);
    *connectionId = nullptr;
    RETURN_IF_NULL(m_channel, E_POINTER);
    if (m_supportedProtocols.empty()) return E_UNEXPECTED;
    const SSupportedProtocol* supported = FindSupportedProtocol(TextOf(protocolId));
    RETURN_IF_NULL(supported, E_FAIL);
    *connectionId = Bstr(CreateConnectionObject(*supported).id).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_GenericCommClientImpl::CloseConnection(BSTR id) noexcept try {
    const SConnectionEntry entry = m_connections.ById(TextOf(id), E_INVALIDARG);
    if (!entry.connected) {
        m_connections.Remove(entry.id);
        if (m_connections.All().empty()) FollowConnections();  // it may have been on its way online
        return S_OK;
    }
    VARIANT_BOOL offline = VARIANT_FALSE;
    return Require<IqvFdtCommClientOnlineState>(entry.connection)->GoOffline(&offline);
}
CATCH_AS_HRESULT
