#pragma once

#include <windows.h>

// Whether a loss of the link is what a command asked for, and so no error to the user. It holds from before the
// command is sent. Once the device has confirmed the command, the link has ten seconds to drop, and an answer that
// comes meanwhile shows that it has survived: from then on its loss is an error again.
class LinkLossExpectation {
public:
    static constexpr ULONGLONG kGraceMs = 10'000;

    // The answers are the link's count of them.
    void Announce() noexcept { m_stage = Stage::Announced; }
    // Only an announced expectation can be confirmed.
    void Confirm(ULONG answers, ULONGLONG now) noexcept;
    void Withdraw() noexcept { m_stage = Stage::None; }

    // Whether a loss of the link now is the one expected. An expectation that has outlived its cause ends here.
    bool Covers(ULONG answers, ULONGLONG now) noexcept;

private:
    enum class Stage { None, Announced, Confirmed };

    Stage m_stage = Stage::None;
    ULONG m_answersAtConfirmation = 0;
    ULONGLONG m_confirmedAt = 0;
};
