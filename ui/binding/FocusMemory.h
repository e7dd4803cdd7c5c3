#pragma once

#include <windows.h>

#include <string>

// What a control held when it got the focus, so that Escape can put it back.
class FocusMemory {
public:
    void Remember(HWND control, bool touched);
    // Does nothing for a control other than the one remembered.
    void Restore(HWND control) const;
    // Whether the user had already changed the control by then.
    bool WasTouched(HWND control) const noexcept { return control == m_control && m_touched; }

private:
    HWND m_control = nullptr;
    bool m_touched = false;
    std::wstring m_text;  // of an edit field
    LRESULT m_index = 0;  // the selection of a list, or the check mark of a button
};
