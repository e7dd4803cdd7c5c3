#pragma once

#include <deque>
#include <functional>

#include "communication/connection/PendingRequests.h"

// Requests that nobody waits for, and whom to tell when they are through.
struct STransactionInfo {
    std::deque<ChannelRequest> requests;
    std::function<void()> onDone;
};

// Sends queued requests one at a time. Every item is reported done exactly once, possibly inside Push: a request that
// fails or stays unanswered is passed over, and one that the channel does not take ends its item.
class STransactionQueue {
public:
    STransactionQueue(PendingRequests& pending, DWORD timeoutMs) : m_pending(pending), m_timeoutMs(timeoutMs) {}

    void Push(STransactionInfo item);

    // Sends nothing more of what is queued. The items are done as soon as the request under way has ended.
    void DropUnsent() noexcept;

private:
    void SendNext();
    void Send(const ChannelRequest& request);

    PendingRequests& m_pending;
    DWORD m_timeoutMs;
    std::deque<STransactionInfo> m_items;
    bool m_busy = false;
    bool m_sending = false;
};
