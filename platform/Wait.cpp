#include "platform/Wait.h"

#include <optional>
#include <span>

#include "platform/Scope.h"

namespace {

// While a handler keeps the thread busy past the time-out, the message that ends the wait may have come in good time.
// The number is bounded because some queues are never empty.
constexpr int kMessagesAfterTimeout = 100;

bool Pump(std::span<const HANDLE> objects, DWORD timeoutMs, int messagesAfterTimeout) noexcept {
    std::optional<int> quitCode;
    const ScopeExit repost([&] {
        if (quitCode) PostQuitMessage(*quitCode);
    });

    const auto count = static_cast<DWORD>(objects.size());
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const ULONGLONG elapsed = GetTickCount64() - start;
        const bool expired = timeoutMs != INFINITE && elapsed >= timeoutMs;
        const DWORD left = timeoutMs == INFINITE ? INFINITE : expired ? 0 : static_cast<DWORD>(timeoutMs - elapsed);

        // A signalled object takes precedence over messages, so it is tested again after every one.
        const DWORD woken = MsgWaitForMultipleObjectsEx(count, objects.data(), left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken < WAIT_OBJECT_0 + count) return true;
        if (woken == WAIT_FAILED) return false;
        if (expired && (woken == WAIT_TIMEOUT || messagesAfterTimeout-- == 0)) return false;

        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
        if (message.message == WM_QUIT) {
            quitCode = static_cast<int>(message.wParam);
        } else {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

}  // namespace

bool WaitWithMessagePump(HANDLE object, DWORD timeoutMs) noexcept {
    return Pump({&object, 1}, timeoutMs, kMessagesAfterTimeout);
}

void PauseWithMessagePump(DWORD ms) noexcept {
    Pump({}, ms, 0);
}

void DispatchWaitingMessages() noexcept {
    Pump({}, 0, kMessagesAfterTimeout);
}
