#pragma once

#include <windows.h>

// Whether a loss of the link is what a command asked for, and so no error to the user. Announced before the command is
// sent, it covers a loss at any time until it is confirmed or withdrawn. Once the device has confirmed the command, or
// has left it unanswered, the link has ten seconds to drop; a loss after them is told as any loss is. It is withdrawn
// when the device refuses the command, and when the DTM next goes online.
class LinkLossExpectation {
public:
    static constexpr ULONGLONG kGraceMs = 10'000;

    void Announce() noexcept { m_stage = Stage::Announced; }
    // Only an announced expectation can be confirmed.
    void Confirm(ULONGLONG now) noexcept;
    void Withdraw() noexcept { m_stage = Stage::None; }

    // Whether a loss of the link now is the one expected.
    bool Covers(ULONGLONG now) const noexcept;

private:
    enum class Stage { None, Announced, Confirmed };

    Stage m_stage = Stage::None;
    ULONGLONG m_confirmedAt = 0;
};
