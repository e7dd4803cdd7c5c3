#pragma once

#include <functional>

#include "platform/Handle.h"

// A thread cannot end while the frame releases the DTM from inside that thread's own call. It is then left to end
// later.
inline constexpr DWORD kThreadEndWaitMs = 5000;

// A thread that is a single-threaded apartment of its own. It keeps the module loaded until its last instruction, and
// goes on when this object is gone.
class ApartmentThread {
public:
    // The body, and whatever it has captured, is destroyed inside the new apartment.
    explicit ApartmentThread(std::function<void()> body);

    HANDLE Handle() const noexcept { return m_handle.get(); }
    DWORD Id() const noexcept { return m_id; }
    bool HasEnded() const noexcept { return WaitForSingleObject(Handle(), 0) == WAIT_OBJECT_0; }

private:
    KernelHandle m_handle;
    DWORD m_id = 0;
};
