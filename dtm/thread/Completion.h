#pragma once

#include "platform/Handle.h"
#include "support/FdtVariant.h"

// An event as a job's parameter. The handle needs to stay open only until the job has been posted.
inline CFdtVariant AsJobParameter(const Event& event) noexcept {
    return HandleToULong(event.Handle());
}

// Signals a waiter's event when it is destroyed: when the work is done, has failed, or is dropped. It has a handle of
// its own, so the waiter may give up and close the event at any time.
class Completion {
public:
    Completion() = default;
    // Null means that nobody waits.
    explicit Completion(HANDLE event) {
        if (!event) return;
        HANDLE own = nullptr;
        const HANDLE process = GetCurrentProcess();
        if (!DuplicateHandle(process, event, process, &own, EVENT_MODIFY_STATE, FALSE, 0)) ThrowLastError();
        m_event.reset(own);
    }

private:
    struct SignalAndClose {
        void operator()(HANDLE event) const noexcept {
            SetEvent(event);
            CloseHandle(event);
        }
    };

    std::unique_ptr<void, SignalAndClose> m_event;
};
