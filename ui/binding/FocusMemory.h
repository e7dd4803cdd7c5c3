#pragma once

#include <string>

#include "ui/binding/ParameterMap.h"

// What a control held when it got the focus, so that Escape can put it back.
class FocusMemory {
public:
    void Remember(HWND control, ParameterMap& map);
    // Does nothing for a control other than the one remembered.
    void Restore(HWND control, ParameterMap& map) const;

private:
    HWND m_control = nullptr;
    std::wstring m_text;  // of an edit field
    LRESULT m_index = 0;  // the selection of a list, or the check mark of a button
};
