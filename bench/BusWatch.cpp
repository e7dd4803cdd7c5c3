#include "bench/BusWatch.h"

#include <algorithm>

#include "platform/Wait.h"

namespace {

void AwaitSilence(const FFH1Channel& channel) {
    constexpr DWORD kSilenceMs = 250;
    size_t requests;
    do {
        requests = channel.log.size();
        PauseWithMessagePump(kSilenceMs);
    } while (channel.log.size() != requests);
}

}  // namespace

BusWatch::BusWatch(FFH1Channel& channel) : m_channel(channel) {
    AwaitSilence(channel);
    channel.onAnswer = [this](const BusRequest& request, Clock::time_point received) {
        const auto now = Clock::now();
        m_transactions.push_back({received, now});
        if (m_known.insert(request.Text()).second) m_lastNewAnswer = now;
    };
    m_start = m_lastNewAnswer = Clock::now();
}

// All transactions take the same time, so the answers come in the order of the requests.
BusWatch::Load BusWatch::LoadUntil(Clock::time_point end) const {
    Load load;
    Clock::time_point countedUntil = m_start;
    for (const auto& [requested, answered] : m_transactions) {
        if (answered > end) break;
        ++load.transactions;
        load.time += answered - std::max(requested, countedUntil);
        countedUntil = answered;
    }
    return load;
}
