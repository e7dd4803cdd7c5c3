// Which keys a page takes, and which it leaves to its frame.

#include <cwctype>

#include "ui/qvFDT_BasePropertyPageImpl.h"

namespace {

// The tab order of a page, in terms of its direct children.
struct TabOrder {
    explicit TabOrder(HWND dialog) noexcept
        : page(dialog),
          firstChild(GetWindow(page, GW_CHILD)),
          last(firstChild ? Next(firstChild, true) : nullptr),
          first(last ? Next(last, false) : nullptr) {}

    HWND Next(HWND from, bool backwards) const noexcept {
        const HWND next = ChildContaining(page, GetNextDlgTabItem(page, from, backwards));
        return next && HasStyle(next, WS_TABSTOP) && IsWindowEnabled(next) ? next : nullptr;
    }

    HWND page, firstChild, last, first;
};

// As the dialog manager does it, with a field's text selected.
void MoveFocus(HWND control) noexcept {
    SetFocus(control);
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

bool HasMnemonic(HWND control, wchar_t character) {
    const std::wstring text = WindowText(control);
    const size_t mark = text.find(L'&');
    return mark != text.npos && std::towupper(text[mark + 1]) == std::towupper(character);
}

bool PressMnemonic(HWND page, wchar_t character) {
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowEnabled(child) || !HasStyle(child, WS_VISIBLE) || !HasMnemonic(child, character)) continue;
        const HWND target = GetNextDlgTabItem(page, GetNextDlgTabItem(page, child, TRUE), FALSE);
        MoveFocus(target);
        // The label of a disabled list leads to the next tab stop, which must not be pressed in its place.
        if (target == child && GetControlClass(target) == ControlClass::Button) SendMessageW(target, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

LRESULT DialogCode(const MSG& message) noexcept {
    return SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0);
}

}  // namespace

bool CqvFDT_BasePropertyPageImpl::PreTranslate(MSG& message) {
    const HWND page = Hwnd(), focus = GetFocus();
    if (!page || !IsKeyboardOrMouseMessage(message.message)) return false;

    const HWND container = GetParent(page);
    const bool focusBesidePage = IsChild(GetAncestor(container, GA_ROOT), focus) && !IsChild(page, focus);
    if (message.message == WM_SYSCHAR && focusBesidePage && message.wParam >= L'A' &&
        PressMnemonic(page, static_cast<wchar_t>(message.wParam)))
        return true;

    if (!GetWindow(page, GW_CHILD)) return false;
    if (message.message == WM_KEYDOWN) return OnKeyDown(message, focus);
    if (IsTakenByHostedControl(focus, message)) return true;
    if (message.message == WM_CHAR && !DialogCode(message)) return false;
    return ProcessDialogMessage(message);
}

bool CqvFDT_BasePropertyPageImpl::OnKeyDown(MSG& message, HWND focus) {
    const TabOrder order(Hwnd());
    const HWND control = ChildContaining(Hwnd(), focus);
    const bool shift = IsKeyDown(VK_SHIFT);
    m_keyboardFocus = message.wParam == VK_TAB;

    if (message.wParam == VK_TAB && !control) {
        const HWND entry = focus == GetParent(Hwnd()) ? Hwnd() : shift ? order.last : order.first;
        if (entry) MoveFocus(entry);
        return entry;
    }
    if (IsTakenByHostedControl(focus, message)) return true;

    switch (message.wParam) {
        case VK_CANCEL:
        case VK_ESCAPE:
            if (GetControlClass(control) == ControlClass::ComboBox) SendMessageW(control, CB_SHOWDROPDOWN, FALSE, 0);
            if (control) RestoreFocusedValue(control);
            return true;

        case VK_TAB: {
            if (DialogCode(message) & DLGC_WANTTAB) return ProcessDialogMessage(message);
            const HWND next = order.Next(focus, shift);
            if (!next || control == (shift ? order.first : order.last)) return false;
            MoveFocus(next);
            return true;
        }

        case VK_RETURN:
            if (!control || !CommitOnEnter(control)) return false;
            // The dialog manager would press the frame's OK for a button that does not look like the default.
            if (!IsPushButton(control)) return ProcessDialogMessage(message);
            SendMessageW(control, BM_CLICK, 0, 0);
            return true;

        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (GetControlClass(control) != ControlClass::Button) return false;
            const bool forwards = message.wParam == VK_RIGHT || message.wParam == VK_DOWN;
            const bool staysInside = HasStyle(control, BS_AUTORADIOBUTTON) || (DialogCode(message) & DLGC_WANTARROWS) ||
                                     control != (forwards ? order.last : order.firstChild);
            return staysInside && ProcessDialogMessage(message);
        }

        default: return false;
    }
}

bool CqvFDT_BasePropertyPageImpl::OnPageCommand(const Message& command) {
    switch (command.NotifyCode()) {
        case BN_SETFOCUS: return m_keyboardFocus && SetDefaultLook(command.Sender(), true);
        case BN_KILLFOCUS: return SetDefaultLook(command.Sender(), false);
        case PPN_RESTORE_FOCUS:
            // Every page is told, also those that are hidden.
            if (!m_hidden && IsWindow(m_lastFocus)) {
                m_keyboardFocus = true;
                SetFocus(m_lastFocus);
            }
            return true;
        default: return false;
    }
}
