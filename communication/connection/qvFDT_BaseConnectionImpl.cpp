// The life of a connection and of its link.

#include "communication/connection/qvFDT_BaseConnectionImpl.h"

#include <algorithm>

#include "communication/Answers.h"
#include "interfaces/DtmEvents.h"
#include "platform/Bstr.h"
#include "platform/Debugger.h"
#include "platform/Scope.h"
#include "support/DtmStateOf.h"

namespace {

// For the answer to a connect or disconnect request that a caller waits for.
constexpr DWORD kOnlineTimeoutMs = 5000;
// From the connect request until the device has answered.
constexpr DWORD kGoingOnlineLimitMs = 60000;

constexpr const wchar_t* kSchemaFiles[] = {L"FDTDataTypesSchema.xml"};

CqvFDTXMLHandlerImpl::TraceSink TraceOf(IUnknown* dtm) {
    return [events = Query<IqvFdtDtmEvents>(dtm)](const std::wstring& text) {
        if (events) events->OnDtmEvent(CFdtVariant(LONG{DTMEVT_TRACE}), CFdtVariant(text));
    };
}

}  // namespace

STDMETHODIMP CqvFDT_BaseConnectionImpl::Initialize(BSTR protocolId, IUnknown* dtm, IUnknown* channel, BSTR schemaPath,
                                                   BSTR* connectionId) noexcept try {
    if (!dtm || !channel || !connectionId) return E_INVALIDARG;
    *connectionId = nullptr;
    if (m_channel) return E_UNEXPECTED;
    if (!EqualsIgnoringCase(TextOf(protocolId), m_protocolId)) return E_FAIL;

    auto site = std::make_shared<Site>(Require<IqvFdtBaseDTM>(dtm), Require<IqvFdtConnectionObjectCallback>(dtm),
                                       Require<IqvFdtParameterHandler4>(dtm), CreateProtocol(),
                                       CqvFDTXMLHandlerImpl(kSchemaFiles, TraceOf(dtm)));
    RETURN_IF_FAILED(site->xml.InitializeSchemaCache(TextOf(schemaPath)));
    site->protocol->Init(dtm);

    m_channel = Require<IFdtCommunication>(channel);
    m_site = std::move(site);
    m_connectionId = CreateGuidBSTR();
    *connectionId = Bstr(m_connectionId).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::Terminate() noexcept try {
    const auto self = KeepAlive();
    AbortLink();
    const auto listeners = std::exchange(m_listeners, {});
    m_channel = nullptr;
    m_site = nullptr;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::GetConnectionInfo(BSTR* connectionId, BSTR* protocolId,
                                                          VARIANT_BOOL* connected) noexcept try {
    if (!connectionId || !protocolId || !connected) return E_INVALIDARG;
    Bstr id(m_connectionId), protocol(m_protocolId);
    *connectionId = id.Detach();
    *protocolId = protocol.Detach();
    *connected = ToVariantBool(m_link == Link::Up);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::AttachChannel(IUnknown* channel) noexcept {
    m_channel = Query<IFdtCommunication>(channel);
    return m_channel || !channel ? S_OK : E_NOINTERFACE;
}

auto CqvFDT_BaseConnectionImpl::HoldSite(HRESULT missing) const -> Hold {
    if (!m_site) Throw(missing);
    return {KeepAlive(), m_site};
}

ComPtr<IFdtCommunication> CqvFDT_BaseConnectionImpl::Channel() const {
    if (!m_channel) Throw(E_UNEXPECTED);
    return m_channel;
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::GoOnline(VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    const Hold site = HoldSite(E_ACCESSDENIED);
    if (DtmStateOf(site->dtm) != dsGOINGONLINE) return E_FAIL;
    // A link left from before would make the answer count for nothing, and the DTM wait for ever.
    if (m_link == Link::Up) AbortLink();
    return Answer(ok, PostConnect(site->protocol->CreateConnectRequest()));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::ConnectChannel(VARIANT connectInfo, VARIANT_BOOL* sent) noexcept try {
    ClearAnswer(sent);
    const Hold site = HoldSite();
    if (connectInfo.vt != kVariantArray) return E_FAIL;
    return Answer(sent, PostConnect({site->protocol->CreateConnectRequest().document, connectInfo}));
}
CATCH_AS_HRESULT

bool CqvFDT_BaseConnectionImpl::PostConnect(const ProtocolRequest& request) {
    ScopeExit notTaken([this] { EndConnecting(); });
    const bool taken = m_pending.Post(BeginConnect(request), kGoingOnlineLimitMs, [this](HRESULT) {
        if (m_link == Link::Connecting) Abandon();
    });
    if (taken) notTaken.Dismiss();
    return taken;
}

void CqvFDT_BaseConnectionImpl::ConnectSync() {
    const Hold site = HoldSite();
    if (m_connecting) Throw(E_ACCESSDENIED);
    const ScopedValue connecting(m_connecting, true);
    const ScopeExit over([this] { EndConnecting(); });
    const ChannelRequest request = BeginConnect({site->protocol->CreateConnectRequest().document, {}});
    if (Attempt([&] { return m_pending.Await(request, kOnlineTimeoutMs); }) != S_OK) Throw(E_FAIL);
}

ChannelRequest CqvFDT_BaseConnectionImpl::BeginConnect(const ProtocolRequest& request) {
    const auto send = [this, channel = Channel(), document = request.document](BSTR invokeId) {
        VARIANT_BOOL accepted = VARIANT_FALSE;
        ThrowIfFailed(channel->ConnectRequest(this, invokeId, Bstr(m_protocolId), Bstr(document), &accepted));
        return accepted != VARIANT_FALSE;
    };
    if (m_link == Link::Down) m_link = Link::Connecting;
    m_connectStart = GetTickCount64();
    return {RequestKind::Connect, send,
            [this, key = request.key](const std::wstring& response) { return HandleConnectResponse(key, response); }};
}

void CqvFDT_BaseConnectionImpl::EndConnecting() noexcept {
    if (m_link == Link::Connecting) m_link = Link::Down;
}

HRESULT CqvFDT_BaseConnectionImpl::HandleConnectResponse(const VARIANT& key, const std::wstring& response) {
    const Hold site = HoldSite();
    if (m_link == Link::Up) return E_UNEXPECTED;
    const ConnectionAnswer answer = site->protocol->ParseConnectResponse(response);
    RETURN_IF_FAILED(answer.result);
    if (!answer.ok) return S_FALSE;

    m_link = Link::Up;
    m_reference = answer.communicationReference;
    site->client->ConnectResponse(Bstr(m_connectionId), VARIANT_TRUE, key, Bstr(answer.errorText));
    const ULONGLONG spent = std::min<ULONGLONG>(GetTickCount64() - m_connectStart, kGoingOnlineLimitMs);
    OpenDevice(static_cast<DWORD>(kGoingOnlineLimitMs - spent));
    return S_OK;
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::GoOffline(VARIANT_BOOL* ok) noexcept try {
    ClearAnswer(ok);
    if (m_connectionId.empty()) return E_ACCESSDENIED;
    const auto self = KeepAlive();
    if (m_link == Link::Up) {
        DisconnectLink();
    } else {
        DropLink();  // so that a connect request under way does not bring the DTM back online
    }
    return Answer(ok, true);
}
CATCH_AS_HRESULT

void CqvFDT_BaseConnectionImpl::DisconnectSync() {
    if (m_disconnecting) Throw(E_ACCESSDENIED);
    if (m_link != Link::Up || Attempt([this] { return DisconnectLink(); }) != S_OK) Throw(E_FAIL);
}

// S_OK when the channel has confirmed. Whatever it answers, or fails to, the link is down afterwards; only a request
// that the channel does not take can leave it up, and then throws.
HRESULT CqvFDT_BaseConnectionImpl::DisconnectLink() {
    const Hold site = HoldSite();
    const ScopedValue disconnecting(m_disconnecting, true);
    CloseDevice();
    if (m_link != Link::Up) return E_FAIL;

    const ProtocolRequest request = site->protocol->CreateDisconnectRequest(m_reference);
    const auto send = [&](BSTR invokeId) {
        VARIANT_BOOL accepted = VARIANT_FALSE;
        ThrowIfFailed(Channel()->DisconnectRequest(invokeId, Bstr(request.document), &accepted));
        return accepted != VARIANT_FALSE;
    };
    ConnectionAnswer answer;
    const auto parse = [&](const std::wstring& response) {
        answer = site->protocol->ParseDisconnectResponse(response, m_reference);
        return answer.result;
    };
    HRESULT answered = E_ABORT;
    const HRESULT taken = Attempt([&] {
        answered = m_pending.Await({RequestKind::Disconnect, send, parse}, kOnlineTimeoutMs);
    });
    if (FAILED(taken)) {
        // The DTM stays online, which is true only if the device will talk to it again.
        if (m_link == Link::Up && ReopenDevice()) Throw(taken);
        Abandon();
    }
    if (m_link != Link::Up) return E_FAIL;

    // Also after a refusal, or the DTM would stay online without a link. A channel whose answer never came, or made no
    // sense, may still hold the relation open.
    FAILED(answered) ? AbortLink() : DropLink();
    site->client->DisconnectResponse(Bstr(m_connectionId), VARIANT_TRUE, request.key, Bstr(answer.errorText));
    return SUCCEEDED(answered) && !answer.ok ? S_FALSE : answered;
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::OnAbort(BSTR communicationReference) noexcept try {
    const Hold site = HoldSite(E_ACCESSDENIED);
    if (m_link == Link::Down || TextOf(communicationReference) != m_reference) return E_FAIL;
    DebuggerLine(L"OnAbort");
    if (DtmStateOf(site->dtm) < dsGOINGONLINE) {
        AbortLink();
        return E_FAIL;
    }
    Abandon();
    return S_OK;
}
CATCH_AS_HRESULT

void CqvFDT_BaseConnectionImpl::Abandon() {
    if (m_link == Link::Down) return;
    const Hold site = HoldSite();
    AbortLink();
    if (m_disconnecting) {
        // The link was to go anyway, so the user need not hear of it.
        site->client->DisconnectResponse(Bstr(m_connectionId), VARIANT_TRUE, CFdtVariant(), nullptr);
    } else {
        site->client->ConnectionAborted(Bstr(m_connectionId));
    }
}

// The link is down before the channel hears of it, since a channel may answer an abort with one of its own.
void CqvFDT_BaseConnectionImpl::AbortLink() {
    const auto channel = m_channel;
    const std::wstring reference = m_reference;
    DropLink();
    if (!channel || reference.empty()) return;
    channel->Abort(Bstr(CreateAbortRequest(reference)));
    DebuggerLine(L"OK");
}

void CqvFDT_BaseConnectionImpl::DropLink() {
    m_link = Link::Down;
    m_reference.clear();
    ForgetDevice();
    m_queue.DropUnsent();
    m_pending.FailAll();
}

STDMETHODIMP CqvFDT_BaseConnectionImpl::OnConnectResponse(BSTR invokeId, BSTR response) noexcept try {
    const Hold site = HoldSite(E_ACCESSDENIED);
    return m_pending.Deliver(RequestKind::Connect, TextOf(invokeId), TextOf(response));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::OnDisconnectResponse(BSTR invokeId, BSTR response) noexcept try {
    const Hold site = HoldSite(E_ACCESSDENIED);
    return m_pending.Deliver(RequestKind::Disconnect, TextOf(invokeId), TextOf(response));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseConnectionImpl::OnTransactionResponse(BSTR invokeId, BSTR response) noexcept try {
    const Hold site = HoldSite(E_FAIL);
    return m_pending.Deliver(RequestKind::Transaction, TextOf(invokeId), TextOf(response));
}
CATCH_AS_HRESULT
