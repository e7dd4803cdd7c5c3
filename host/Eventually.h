#pragma once

#include <functional>

#include "platform/Wait.h"

inline constexpr DWORD kEventuallyMs = 20000;

// Pumps messages until the condition holds; false when it has not within the time.
inline bool Eventually(const std::function<bool()>& condition, DWORD timeoutMs = kEventuallyMs) {
    for (const ULONGLONG start = GetTickCount64(); !condition(); PauseWithMessagePump(5))
        if (GetTickCount64() - start > timeoutMs) return false;
    return true;
}
