// The keyboard of a page frame. A key comes from the mediator and goes to the current page. What the page does not want
// comes back through its site, as do the keys that the container offers.

#include "ui/frame/qvFDT_BasePPFrameImpl.h"

namespace {

bool IsRouted(UINT id) noexcept {
    return id >= WM_KEYDOWN && id <= WM_SYSDEADCHAR && id != WM_KEYUP;
}

// As the open list of a combo box wants Enter.
bool IsWantedByItsWindow(const MSG& message) noexcept {
    return SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) &
           DLGC_WANTMESSAGE;
}

}  // namespace

STDMETHODIMP CqvFDT_BasePPFrameImpl::OnMediatorMessage(MSG* message) noexcept try {
    RETURN_IF_NULL(message, E_POINTER);
    const auto self = KeepAlive();
    return RouteKey(*message) ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BasePPFrameImpl::TranslateAccelerator(MSG* message) noexcept try {
    RETURN_IF_NULL(message, E_POINTER);
    const auto self = KeepAlive();
    return PreTranslate(*message) ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

bool CqvFDT_BasePPFrameImpl::RouteKey(MSG& message) {
    if (message.message == WM_TIMER) return OfferToPage(message);
    if (!IsRouted(message.message) || !IsChild(Hwnd(), GetFocus())) return false;
    if (m_busy) return true;  // half a number must not be applied with a page whose turn is yet to come
    if (m_closing && message.message == WM_KEYDOWN) OnStillOpen(false);

    if (IsKeyDown(VK_MENU) && (!m_currentPage || OfferToPage(message))) return true;
    if (message.message == WM_CHAR && OfferToPage(message)) return true;
    if (message.message == WM_KEYDOWN && RouteKeyDown(message)) return true;
    return IsDialogMessageW(Hwnd(), &message);
}

bool CqvFDT_BasePPFrameImpl::RouteKeyDown(MSG& message) {
    const bool inPage = IsChild(PageArea(), GetFocus());
    switch (message.wParam) {
        case VK_CANCEL:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: return inPage && OfferToPage(message);
        case VK_TAB: return RouteTab(message);
        case VK_RETURN: return inPage ? OfferToPage(message) : PressDefaultButton(message);
        case VK_ESCAPE: return OfferToPage(message) || OnButton(IDCANCEL);
        default: return false;
    }
}

// The cycle is: selector, page, buttons.
bool CqvFDT_BasePPFrameImpl::RouteTab(MSG& message) {
    if (IsKeyDown(VK_CONTROL)) return PreTranslate(message);
    const HWND focus = GetFocus();
    const bool backwards = IsKeyDown(VK_SHIFT);
    if (focus == (backwards ? Selector() : LastButton())) {
        SetFocus(backwards ? LastButton() : Selector());
        SetDefaultButton(!backwards);
        return true;
    }

    const bool towardsPage = focus == (backwards ? FirstButton() : Selector());
    if (!m_currentPage || !(towardsPage || IsSelfOrInside(PageArea(), focus))) return false;
    if (!OfferToPage(message)) SetDefaultButton(true);
    return true;
}

void CqvFDT_BasePPFrameImpl::LeavePage(bool backwards) {
    SetFocus(backwards ? Selector() : FirstButton());
}

bool CqvFDT_BasePPFrameImpl::OfferToPage(MSG& message) const {
    const auto page = m_currentPage;
    return page && page->TranslateAccelerator(&message) == S_OK;
}

// A key that is handled here does not go on to the dialog manager, which would act on it a second time.
bool CqvFDT_BasePPFrameImpl::PreTranslate(MSG& message) {
    if (!IsKeyboardOrMouseMessage(message.message) || !IsChild(Hwnd(), GetFocus())) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
        SetDefaultButton(true);
        LeavePage(IsKeyDown(VK_SHIFT));
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && PressDefaultButton(message)) return true;
    return ProcessDialogMessage(message);
}

// With no default button the key is spent, since the dialog manager would take it for OK.
bool CqvFDT_BasePPFrameImpl::PressDefaultButton(const MSG& message) {
    if (IsWantedByItsWindow(message)) return false;
    if (const HWND button = m_buttons.Default()) OnButton(GetDlgCtrlID(button));
    return true;
}

void CqvFDT_BasePPFrameImpl::SetDefaultButton(bool forward) const {
    m_buttons.SetDefault(forward ? m_buttons.FirstUsable() : m_buttons.LastUsable());
}

HWND CqvFDT_BasePPFrameImpl::FirstButton() const {
    const HWND button = m_buttons.FirstUsable();
    return button ? button : GetNextDlgTabItem(Hwnd(), PageArea(), FALSE);
}

HWND CqvFDT_BasePPFrameImpl::LastButton() const {
    const HWND button = m_buttons.LastUsable();
    return button ? button : GetNextDlgTabItem(Hwnd(), PageArea(), TRUE);
}
