#include "dtm/kernel/TraceQueue.h"

namespace {

constexpr size_t kLongestTrace = 4095;

}  // namespace

void TraceQueue::Trace(const std::wstring& text) {
    if (text.empty()) return;
    std::wstring line = text.substr(0, kLongestTrace);
    if (m_holding)
        m_held.push_back(std::move(line));
    else
        m_dtm.PostDtmMessage(ERROR_MESSAGE, CFdtVariant(line));
}

void TraceQueue::FlushTraceQueue() {
    // A trace that comes in during a post lines up behind the others.
    while (!m_held.empty())
        for (const auto& line : std::exchange(m_held, {})) m_dtm.PostDtmMessage(ERROR_MESSAGE, CFdtVariant(line));
    m_holding = false;
}
