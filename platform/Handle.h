#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/Error.h"

template <auto close>
struct CloseWith {
    void operator()(auto handle) const noexcept { close(handle); }
};

// Owns a handle whose empty value is null, for example Owned<HFONT, DeleteObject>.
template <class Handle, auto close>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, CloseWith<close>>;

using KernelHandle = Owned<HANDLE, CloseHandle>;

// A Win32 event. Copies share it, so it lives until both its waiter and its signaller are done with it.
class Event {
public:
    enum Kind { AutoReset, ManualReset };

    explicit Event(Kind kind = ManualReset) : m_handle(Open(kind)) {}

    HANDLE Handle() const noexcept { return m_handle.get(); }
    void Set() const noexcept { SetEvent(Handle()); }
    void Reset() const noexcept { ResetEvent(Handle()); }
    // Takes the signal of an auto-reset event.
    bool IsSet() const noexcept { return WaitForSingleObject(Handle(), 0) == WAIT_OBJECT_0; }

private:
    static KernelHandle Open(Kind kind) {
        KernelHandle handle(CreateEventW(nullptr, kind == ManualReset, FALSE, nullptr));
        if (!handle) ThrowLastError();
        return handle;
    }

    std::shared_ptr<void> m_handle;
};
