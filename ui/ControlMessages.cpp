// The window messages of a control's bound items.

#include "platform/Com.h"
#include "ui/binding/StateColors.h"
#include "ui/qvFDT_BaseActiveXImpl.h"

Handled CqvFDT_BaseActiveXImpl::OnControlMessage(const Message& message) {
    switch (message.id) {
        case WM_SHOWWINDOW: OnShowWindow(message.wParam); return 0;

        case WM_DESTROY:
            OnShowWindow(false);
            m_parameters.LoseEdits();
            return {};

        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            if (const HBRUSH brush = PaintState(m_parameters.Rows(), m_mode, message.id,
                                                reinterpret_cast<HDC>(message.wParam), message.Sender()))
                return reinterpret_cast<LRESULT>(brush);
            return {};

        case WM_COMMAND:
            if (OnCommandNotify(message)) return 0;
            return {};

        default: return {};
    }
}

void CqvFDT_BaseActiveXImpl::OnShowWindow(bool show) {
    if (show) m_parameters.BindControls();
}

// The classes of controls reuse each other's numbers: 4 is a combo box losing the focus, and a list box getting it.
bool CqvFDT_BaseActiveXImpl::OnCommandNotify(const Message& command) {
    static_assert(CBN_KILLFOCUS == LBN_SETFOCUS && CBN_EDITCHANGE == LBN_KILLFOCUS && CBN_SELCHANGE == LBN_SELCHANGE);
    const bool fromList = GetControlClass(command.Sender()) == ControlClass::ListBox;

    switch (command.NotifyCode()) {
        case EN_CHANGE:
        case BN_CLICKED:
        case CBN_SELCHANGE: return OnControlChange(command.ControlId());

        case EN_SETFOCUS:
        case BN_SETFOCUS:
        case CBN_SETFOCUS: OnControlSetFocus(command.Sender()); return true;

        case CBN_KILLFOCUS:
            if (fromList) {
                OnControlSetFocus(command.Sender());
                return true;
            }
            [[fallthrough]];
        case EN_KILLFOCUS:
        case LBN_KILLFOCUS:
            if (ParameterRow* row = m_parameters.FindByControl(command.ControlId())) {
                m_parameters.OnLeft(*row);
                return true;
            }
            return false;

        default: return command.NotifyCode() == BN_KILLFOCUS;
    }
}

// The user can type while ReadAllParameters waits for the device, so only the map's own showing is passed over.
bool CqvFDT_BaseActiveXImpl::OnControlChange(int controlId) {
    ParameterRow* row = m_parameters.FindByControl(controlId);
    if (!row || m_parameters.IsShowing() || !m_dtm) return row || IsUpdating();
    if (m_parameters.OnEdited(*row)) SetDirty(true);
    return true;
}

void CqvFDT_BaseActiveXImpl::OnControlSetFocus(HWND control) {
    const ParameterRow* row = m_parameters.FindByControl(GetDlgCtrlID(control));
    m_focus.Remember(control, row && row->touched);
}

void CqvFDT_BaseActiveXImpl::RestoreFocusedValue(HWND control) {
    ParameterRow* row = m_parameters.FindByControl(GetDlgCtrlID(control));
    if (!row || !m_dtm) return m_focus.Restore(control);
    if (!row->touched) return;

    // A remembered text that came from the DTM may be out of date by now, and would then count as an edit.
    if (!m_focus.WasTouched(control)) return m_parameters.Revert(*row);
    m_focus.Restore(control);
    OnControlChange(row->controlId);
}

bool CqvFDT_BaseActiveXImpl::CommitOnEnter(HWND control) {
    if (GetControlClass(control) == ControlClass::Button) return IsPushButton(control);
    if (!m_mode.Is(AXDLG_IMMEDIATE)) return false;

    if (ParameterRow* row = m_parameters.FindByControl(GetDlgCtrlID(control)))
        if (SUCCEEDED(Attempt([&] { m_parameters.Commit(*row); }))) OnControlSetFocus(control);
    return true;
}
