#pragma once

#include <set>

#include "bench/Meters.h"
#include "host/FFH1Channel.h"

// Notes the transactions of a channel, each from the moment it gets the request to the moment it gives the answer.
class BusWatch {
public:
    // Pumps messages until no request is on its way, and starts from there.
    explicit BusWatch(FFH1Channel& channel);
    BusWatch(const BusWatch&) = delete;
    BusWatch& operator=(const BusWatch&) = delete;
    ~BusWatch() { m_channel.onAnswer = nullptr; }

    Clock::time_point Start() const noexcept { return m_start; }
    // When the last request was answered that was neither the DTM's heartbeat nor a repetition.
    Clock::time_point LastNewAnswer() const noexcept { return m_lastNewAnswer; }

    struct Load {
        size_t transactions = 0;
        Milliseconds time{};  // where transactions overlap, it counts once
    };
    Load LoadUntil(Clock::time_point end) const;

private:
    struct Transaction {
        Clock::time_point requested, answered;
    };

    FFH1Channel& m_channel;
    Clock::time_point m_start, m_lastNewAnswer;
    std::vector<Transaction> m_transactions;
    std::set<std::string> m_known{"read 413.0"};  // the heartbeat
};
