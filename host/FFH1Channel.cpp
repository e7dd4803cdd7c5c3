#include "host/FFH1Channel.h"

#include <algorithm>

#include "platform/Scope.h"

std::vector<std::string> FFH1Channel::Traffic(std::string_view prefix) const {
    std::vector<std::string> texts;
    for (const BusRequest& request : log)
        if (std::string text = request.Text(); text.starts_with(prefix)) texts.push_back(std::move(text));
    return texts;
}

void FFH1Channel::FailNext(std::string prefix, BusFault fault, std::function<void()> answered) {
    m_nextFaults.push_back({std::move(prefix), fault, std::move(answered)});
}

void FFH1Channel::AbortLink() {
    const auto alive = KeepAlive();
    const ComPtr<IFdtCommunicationEvents> callBack = m_callBack;
    const Bstr reference(m_connection);
    Drop();
    ++m_aborts;
    m_owed = 0;  // nothing that is on its way arrives now
    if (callBack) callBack->OnAbort(reference);
}

STDMETHODIMP FFH1Channel::Abort(BSTR frame) noexcept try {
    log.push_back(ParseBusRequest(TextOf(frame)));
    if (log.back().reference == m_connection) Drop();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP FFH1Channel::ConnectRequest(IFdtCommunicationEvents* callBack, BSTR invokeId, BSTR protocolId, BSTR frame,
                                         VARIANT_BOOL* accepted) noexcept try {
    RETURN_IF_NULL(callBack, E_POINTER);
    if (!EqualsIgnoringCase(TextOf(protocolId), kFFH1BusCategory)) return E_INVALIDARG;
    Drop();
    m_callBack = callBack;
    return Accept(&IFdtCommunicationEvents::OnConnectResponse, invokeId, frame, accepted);
}
CATCH_AS_HRESULT

STDMETHODIMP FFH1Channel::DisconnectRequest(BSTR invokeId, BSTR frame, VARIANT_BOOL* accepted) noexcept {
    return Accept(&IFdtCommunicationEvents::OnDisconnectResponse, invokeId, frame, accepted);
}

STDMETHODIMP FFH1Channel::TransactionRequest(BSTR invokeId, BSTR frame, VARIANT_BOOL* accepted) noexcept {
    return Accept(&IFdtCommunicationEvents::OnTransactionResponse, invokeId, frame, accepted);
}

STDMETHODIMP FFH1Channel::GetSupportedProtocols(BSTR* protocols) noexcept try {
    RETURN_IF_NULL(protocols, E_POINTER);
    *protocols = Bstr(answers::SupportedProtocols()).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT FFH1Channel::Accept(Reply reply, BSTR invokeId, BSTR frame, VARIANT_BOOL* accepted) noexcept try {
    RETURN_IF_NULL(accepted, E_POINTER);
    *accepted = VARIANT_FALSE;
    const auto alive = KeepAlive();
    const auto received = std::chrono::steady_clock::now();
    const ComPtr<IFdtCommunicationEvents> callBack = m_callBack;
    const BusRequest request = log.emplace_back(ParseBusRequest(TextOf(frame)));
    const auto [fault, answered] = FaultFor(request);
    if (!callBack || fault == BusFault::Declined) return S_OK;

    *accepted = VARIANT_TRUE;
    if (fault == BusFault::Abort) Deliver(latencyMs, [this] { AbortLink(); });
    if (fault == BusFault::Abort || fault == BusFault::Silence) return S_OK;

    std::wstring answer = AnswerTo(request, fault);
    if (tamper) tamper(request, answer);
    const bool restarts = std::exchange(m_restarting, false);
    ++m_owed;
    Deliver(fault == BusFault::Late ? lateMs : latencyMs,
            [=, this, fault = fault, answered = answered, id = TextOf(invokeId), aborts = m_aborts] {
                // Only after the reply, in which the DTM may already have sent its next request.
                const ScopeExit paid([this, aborts] {
                    if (aborts == m_aborts) --m_owed;
                });
                if (onAnswer) onAnswer(request, received);
                if (restarts) Deliver(latencyMs.value_or(0), [this] { AbortLink(); });
                for (int times = fault == BusFault::Doubled ? 2 : 1; times > 0; --times)
                    (callBack.Get()->*reply)(Bstr(id), Bstr(answer));
                if (onAnswered) onAnswered(request);
                if (answered) answered();
            });
    return S_OK;
}
CATCH_AS_HRESULT

std::pair<BusFault, std::function<void()>> FFH1Channel::FaultFor(const BusRequest& request) {
    const auto next =
        std::ranges::find_if(m_nextFaults, [&](const auto& f) { return request.Text().starts_with(f.prefix); });
    if (next == m_nextFaults.end()) return {faultOf ? faultOf(request) : BusFault::None, {}};
    NextFault taken = std::move(*next);
    m_nextFaults.erase(next);
    return {taken.fault, std::move(taken.answered)};
}

std::wstring FFH1Channel::AnswerTo(const BusRequest& request, BusFault fault) {
    const bool fms = request.kind != BusRequest::Connect && request.kind != BusRequest::Disconnect;
    switch (fault) {
        case BusFault::ServiceError:
            if (request.kind == BusRequest::Initiate) return answers::InitiateError(request.reference);
            if (fms) return answers::ServiceError(request.reference);
            [[fallthrough]];
        case BusFault::CommunicationError: return answers::CommunicationError(L"The device does not answer");
        case BusFault::Rubbish: return L"<FDT><\x01 rubbish";
        case BusFault::Mismatched:
            return request.kind == BusRequest::Read ? answers::Confirmed(request.reference, L"FmsWrite")
                                                    : answers::Data(request.reference, "00");
        default: return Serve(request);
    }
}

std::wstring FFH1Channel::Serve(const BusRequest& request) {
    if (request.kind == BusRequest::Connect) return answers::Connected(m_connection = CreateGuidBSTR());

    const bool onTheConnection = request.kind == BusRequest::Initiate || request.kind == BusRequest::Disconnect;
    if (request.reference.empty() || request.reference != (onTheConnection ? m_connection : m_fms))
        return answers::CommunicationError(L"Unknown communication reference");
    if (request.kind == BusRequest::Initiate) return answers::Initiated(m_fms = CreateGuidBSTR());
    if (request.kind != BusRequest::Disconnect) return ServeFms(request);
    Drop();
    return answers::Disconnected(request.reference);
}

std::wstring FFH1Channel::ServeFms(const BusRequest& request) {
    using enum SimulatedPositioner::WriteResult;
    if (request.kind == BusRequest::FmsAbort) return answers::Confirmed(std::exchange(m_fms, {}), L"FmsAbort");
    if (request.kind == BusRequest::Read)
        if (const auto data = device.Read(request.address)) return answers::Data(m_fms, *data);
    if (request.kind == BusRequest::Write)
        if (const auto result = device.Write(request.address, request.data); result != Refused) {
            m_restarting = result == AcceptedThenRestarts;
            return answers::Confirmed(m_fms, L"FmsWrite");
        }
    return answers::ServiceError(m_fms);
}

void FFH1Channel::Deliver(std::optional<DWORD> delayMs, std::function<void()> action) {
    if (!delayMs) return action();
    m_scheduler.After(*delayMs, [this, aborts = m_aborts, action = std::move(action)] {
        const auto alive = KeepAlive();
        if (aborts == m_aborts) action();
    });
}

void FFH1Channel::Drop() {
    m_connection.clear();
    m_fms.clear();
    m_callBack = nullptr;
}
