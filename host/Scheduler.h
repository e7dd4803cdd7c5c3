#pragma once

#include <functional>
#include <map>

#include "platform/Handle.h"

// Runs actions later on the creating thread, whenever that thread pumps messages. What is still due dies with it.
class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void After(DWORD ms, std::function<void()> action);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM id, LPARAM unused);
    void Run(UINT_PTR id) noexcept;

    std::map<UINT_PTR, std::function<void()>> m_due;
    UINT_PTR m_lastId = 0;
    Owned<HWND, DestroyWindow> m_window;
};
