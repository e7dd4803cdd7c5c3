#include "ui/binding/FocusMemory.h"

#include "platform/window/Window.h"
#include "ui/binding/ControlClass.h"

namespace {

struct IndexMessages {
    ControlClass controlClass;
    UINT get, set;
};

constexpr IndexMessages kIndexMessages[] = {
    {ControlClass::ComboBox, CB_GETCURSEL, CB_SETCURSEL},
    {ControlClass::ListBox, LB_GETCURSEL, LB_SETCURSEL},
    {ControlClass::Button, BM_GETCHECK, BM_SETCHECK},
};

}  // namespace

void FocusMemory::Remember(HWND control, bool touched) {
    m_control = control;
    m_touched = touched;
    const ControlClass controlClass = GetControlClass(control);
    if (controlClass == ControlClass::Edit) m_text = WindowText(control);
    for (const IndexMessages& messages : kIndexMessages)
        if (messages.controlClass == controlClass) m_index = SendMessageW(control, messages.get, 0, 0);
}

void FocusMemory::Restore(HWND control) const {
    if (control != m_control) return;
    const ControlClass controlClass = GetControlClass(control);
    if (controlClass == ControlClass::Edit) SetControlText(control, m_text);
    for (const IndexMessages& messages : kIndexMessages)
        if (messages.controlClass == controlClass) SendMessageW(control, messages.set, m_index, 0);
}
