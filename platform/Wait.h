#pragma once

#include <windows.h>

// All of these dispatch the calling thread's messages, so COM calls and clicks re-enter the caller.
// A WM_QUIT that arrives meanwhile is posted again at the end.

// Whether the object was signalled within the time.
bool WaitWithMessagePump(HANDLE object, DWORD timeoutMs) noexcept;

inline bool WaitWithMessagePumpInfinite(HANDLE object) noexcept {
    return WaitWithMessagePump(object, INFINITE);
}

void PauseWithMessagePump(DWORD ms) noexcept;

// Does not wait for more.
void DispatchWaitingMessages() noexcept;
