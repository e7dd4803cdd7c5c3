#include "communication/connection/TransactionQueue.h"

#include "platform/Scope.h"

namespace {

template <class T>
T TakeFront(std::deque<T>& queue) {
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

}  // namespace

void STransactionQueue::Push(STransactionInfo item) {
    m_items.push_back(std::move(item));
    SendNext();
}

void STransactionQueue::DropUnsent() noexcept {
    for (STransactionInfo& item : m_items) item.requests.clear();
}

void STransactionQueue::SendNext() {
    // A channel that answers inside the call comes back here; the loop then goes on in place of a recursion.
    if (m_sending) return;
    const ScopedValue sending(m_sending, true);
    while (!m_busy && !m_items.empty()) {
        if (m_items.front().requests.empty()) {
            Attempt(TakeFront(m_items).onDone);
        } else {
            Send(TakeFront(m_items.front().requests));
        }
    }
}

void STransactionQueue::Send(const ChannelRequest& request) {
    const auto onEnd = [this](HRESULT) {
        m_busy = false;
        SendNext();
    };
    m_busy = true;
    if (Attempt([&] { return m_pending.Post(request, m_timeoutMs, onEnd) ? S_OK : S_FALSE; }) == S_OK) return;
    m_busy = false;
    m_items.front().requests.clear();
}
