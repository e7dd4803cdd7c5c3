#include "communication/connection/PendingRequests.h"

#include <algorithm>

#include "platform/Bstr.h"
#include "platform/Text.h"
#include "platform/Wait.h"

void PendingRequests::SPendingRequest::End(HRESULT result) const noexcept {
    if (onEnd) Attempt([&] { onEnd(result); });
}

void PendingRequests::SPendingRequest::EndUnanswered() const noexcept {
    if (onUnanswered) Attempt(onUnanswered);
    End(E_ABORT);
}

bool PendingRequests::Post(const ChannelRequest& request, DWORD timeoutMs, EndHandler onEnd) {
    return Send(request, timeoutMs, std::move(onEnd)).has_value();
}

HRESULT PendingRequests::Await(const ChannelRequest& request, DWORD timeoutMs) {
    const Event ended;
    HRESULT result = E_ABORT;
    const auto number = Send(request, INFINITE, [&](HRESULT outcome) {
        result = outcome;
        ended.Set();
    });
    if (!number) Throw(E_FAIL);
    WaitWithMessagePump(ended.Handle(), timeoutMs);
    if (const auto unanswered = Take(*number)) unanswered->EndUnanswered();
    return result;
}

std::optional<UINT_PTR> PendingRequests::Send(const ChannelRequest& request, DWORD timeoutMs, EndHandler onEnd) {
    const UINT_PTR number = ++m_lastNumber;
    const std::wstring invokeId = CreateGuidBSTR();
    m_requests.push_back({number, invokeId, request.kind, request.onResponse, request.onUnanswered, std::move(onEnd)});

    const HRESULT taken = Attempt([&] {
        if (timeoutMs != INFINITE) StartTimer(number, timeoutMs);
        return request.send(Bstr(invokeId)) ? S_OK : S_FALSE;
    });
    // A request that has ended inside the call counts as taken, whatever the channel says.
    if (taken == S_OK || !Take(number)) return number;
    ThrowIfFailed(taken);
    return std::nullopt;
}

HRESULT PendingRequests::Deliver(RequestKind kind, const std::wstring& invokeId, const std::wstring& response) {
    const auto found = std::ranges::find_if(m_requests, [&](const SPendingRequest& request) {
        return request.kind == kind && EqualsIgnoringCase(request.invokeId, invokeId);
    });
    if (found == m_requests.end()) return E_FAIL;

    const auto request = Take(found->number);
    const HRESULT result = Attempt([&] { return request->onResponse(response); });
    request->End(result);
    return FAILED(result) ? result : S_OK;
}

// Ending one request may send or end others. Those sent meanwhile belong to a later link.
void PendingRequests::FailAll() {
    const UINT_PTR last = m_lastNumber;
    while (!m_requests.empty() && m_requests.front().number <= last) Take(m_requests.front().number)->End(E_FAIL);
}

auto PendingRequests::Take(UINT_PTR number) noexcept -> std::optional<SPendingRequest> {
    const auto found = std::ranges::find(m_requests, number, &SPendingRequest::number);
    if (found == m_requests.end()) return std::nullopt;
    if (m_timerWindow) KillTimer(m_timerWindow.get(), number);
    std::optional request(std::move(*found));
    m_requests.erase(found);
    return request;
}

void PendingRequests::StartTimer(UINT_PTR number, DWORD timeoutMs) {
    if (!m_timerWindow) {
        m_timerWindow.reset(CreateWindowW(L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        if (!m_timerWindow) ThrowLastError();
        SetWindowLongPtrW(m_timerWindow.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    if (!SetTimer(m_timerWindow.get(), number, timeoutMs, OnTimeout)) ThrowLastError();
}

void CALLBACK PendingRequests::OnTimeout(HWND window, UINT, UINT_PTR number, DWORD) noexcept {
    auto* self = reinterpret_cast<PendingRequests*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return;
    const auto owner = self->m_owner.KeepAlive();
    if (const auto request = self->Take(number)) request->EndUnanswered();
}
