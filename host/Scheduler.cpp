#include "host/Scheduler.h"

Scheduler::Scheduler()
    : m_window(CreateWindowW(L"Message", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {
    if (!m_window) ThrowLastError();
    SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure));
}

void Scheduler::After(DWORD ms, std::function<void()> action) {
    m_due[++m_lastId] = std::move(action);
    // A timer takes 10 ms at the least.
    if (!(ms ? SetTimer(m_window.get(), m_lastId, ms, nullptr) : PostMessageW(m_window.get(), WM_APP, m_lastId, 0)))
        ThrowLastError();
}

LRESULT CALLBACK Scheduler::Procedure(HWND window, UINT message, WPARAM id, LPARAM unused) {
    if (message != WM_TIMER && message != WM_APP) return DefWindowProcW(window, message, id, unused);
    reinterpret_cast<Scheduler*>(GetWindowLongPtrW(window, GWLP_USERDATA))->Run(id);
    return 0;
}

void Scheduler::Run(UINT_PTR id) noexcept {
    KillTimer(m_window.get(), id);
    if (const auto due = m_due.extract(id)) Attempt(due.mapped());
}
