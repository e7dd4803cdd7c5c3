#pragma once

#include <windows.h>

#include <optional>
#include <utility>

// The tick of the worker thread. Its loop asks for it, so a tick never falls into the middle of a job.
class CTimerImpl {
public:
    // 0 switches it off.
    void SetTimer(DWORD periodMs) noexcept {
        if (std::exchange(m_nPeriod, periodMs) != periodMs) m_dwLastTick = GetTickCount();
    }

    DWORD TimeToNextTick() const noexcept {
        if (m_nPeriod == 0) return INFINITE;
        const DWORD elapsed = GetTickCount() - m_dwLastTick;
        return elapsed < m_nPeriod ? m_nPeriod - elapsed : 0;
    }

    // The milliseconds since the last tick, when the next one is due.
    std::optional<DWORD> TakeTick() noexcept {
        if (TimeToNextTick() != 0) return std::nullopt;
        const DWORD now = GetTickCount();
        return now - std::exchange(m_dwLastTick, now);
    }

private:
    DWORD m_dwLastTick = 0;
    DWORD m_nPeriod = 0;
};
