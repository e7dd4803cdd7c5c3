#pragma once

#include <functional>
#include <list>
#include <optional>
#include <string>

#include "platform/ComObject.h"
#include "platform/Handle.h"

enum class RequestKind { Connect, Disconnect, Transaction };

// One request to the frame's channel, and what to do with its response.
struct ChannelRequest {
    using ResponseHandler = std::function<HRESULT(const std::wstring& response)>;

    RequestKind kind;
    // Whether a response is to be expected. It may come before this returns.
    std::function<bool(BSTR invokeId)> send;
    ResponseHandler onResponse;
    // When its time is up with no response, before it ends.
    std::function<void()> onUnanswered = {};
};

// The requests that the channel has yet to answer. Each ends exactly once and with a result of its own: that of its
// response handler, E_ABORT when its time is up, or E_FAIL when the link is lost.
class PendingRequests {
public:
    using EndHandler = std::function<void(HRESULT result)>;

    // The owner is kept alive while a time-out is being handled.
    explicit PendingRequests(const ComObject& owner) : m_owner(owner) {}

    // False when the channel did not take the request; it then has no end.
    bool Post(const ChannelRequest& request, DWORD timeoutMs = INFINITE, EndHandler onEnd = {});

    // Pumps messages until the end. Throws when the channel did not take the request.
    HRESULT Await(const ChannelRequest& request, DWORD timeoutMs);

    // Gives the failure of the response handler, and E_FAIL for a response that nobody is waiting for.
    HRESULT Deliver(RequestKind kind, const std::wstring& invokeId, const std::wstring& response);

    void FailAll();

private:
    struct SPendingRequest {
        UINT_PTR number;  // also the id of its timer
        std::wstring invokeId;
        RequestKind kind;
        ChannelRequest::ResponseHandler onResponse;
        std::function<void()> onUnanswered;
        EndHandler onEnd;

        void End(HRESULT result) const noexcept;
        void EndUnanswered() const noexcept;
    };

    std::optional<UINT_PTR> Send(const ChannelRequest& request, DWORD timeoutMs, EndHandler onEnd);
    std::optional<SPendingRequest> Take(UINT_PTR number) noexcept;
    void StartTimer(UINT_PTR number, DWORD timeoutMs);
    static void CALLBACK OnTimeout(HWND window, UINT, UINT_PTR number, DWORD) noexcept;

    const ComObject& m_owner;
    std::list<SPendingRequest> m_requests;
    UINT_PTR m_lastNumber = 0;
    Owned<HWND, DestroyWindow> m_timerWindow;
};
