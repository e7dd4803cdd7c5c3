// The buttons of a page frame, and what becomes of the pages' edits.

#include "platform/Com.h"
#include "ui/ControlIds.h"
#include "ui/FrameIds.h"
#include "ui/frame/qvFDT_BasePPFrameImpl.h"
#include "ui/qvFDT_BasePropertyPageImpl.h"

namespace {

void MoveFocus(HWND dialog, HWND item) noexcept {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
}

}  // namespace

bool CqvFDT_BasePPFrameImpl::OnButton(int id) {
    if (id != IDOK && id != IDCANCEL && id != IDC_APPLY && id != IDHELP) return false;
    if (m_busy || (id != IDOK && !m_buttons.IsUsable(id))) return true;

    if (id == IDC_APPLY) {
        OnApply();
    } else if (id == IDHELP) {
        ReturnFocusToPage();
    } else if (id == IDOK ? ApplyAll() : SettleEdits()) {
        MoveFocus(Hwnd(), Item(id));
        BeginClosing();
        PostCloseRequest();
    }
    return true;
}

void CqvFDT_BasePPFrameImpl::OnApply() {
    // Leaving the edited control is what makes its page check the value.
    MoveFocus(Hwnd(), Item(IDC_APPLY));
    if (GetFocus() != Item(IDC_APPLY) || !ApplyAll()) return;

    if (!IsKeyDown(VK_RETURN)) ReturnFocusToPage();
    if (!GetFocus()) SetFocus(PageArea());
    EnableApply(false);
}

// Whichever button asked for it, the pages' writes are one transaction of the audit trail. A page that fails has told
// the user why, and is brought to the front.
bool CqvFDT_BasePPFrameImpl::ApplyAll() {
    if (!m_applyPages || !m_running) return true;
    const ScopedValue busy(m_busy, true);
    // This also refuses, and says so, while a page's command has the device.
    if (FAILED(ApplyChanges())) return false;

    const AuditTransaction transaction(Dtm());
    const auto failed = m_pages.ApplyAll();
    if (!failed) return true;

    if (m_currentPage.Get() != &m_pages.At(*failed)) SelectPage(*failed);
    // A field of the page that was in front would go on taking the keys, unseen.
    if (IsChild(PageArea(), GetFocus()) && !IsWindowVisible(GetFocus())) SetFocus(Selector());
    return false;
}

// Whether the frame may close: there are no edits, or they have been applied, or the user has given them up. Edits that
// wait in closed fields cannot be applied, and the pages name them when an apply is tried: so where they are all that
// there is, the user is asked only whether to keep them. As with the other question, No closes without them.
bool CqvFDT_BasePPFrameImpl::SettleEdits() {
    if (!m_applyPages || !m_running || !m_pages.AnyDirty()) return true;
    const ScopedValue busy(m_busy, true);
    const auto warning = GetToolkitMessage(ControlMessage::Warning);
    if (!m_pages.AnyToApply())
        return ShowUserMessage(GetToolkitMessage(ControlMessage::KeepHeldChanges), warning,
                               MB_YESNO | MB_ICONQUESTION) != IDYES;
    const int answer =
        ShowUserMessage(GetToolkitMessage(ControlMessage::ApplyChanges), warning, MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == IDYES ? ApplyAll() : answer != IDCANCEL;
}

bool CqvFDT_BasePPFrameImpl::ConfirmRelease() {
    if (m_busy || !(m_closing || SettleEdits())) return false;
    BeginClosing();
    return true;
}

void CqvFDT_BasePPFrameImpl::BeginClosing() noexcept {
    m_closing = true;
    m_pages.Detach();
}

// A frame application may accept the request and still not close the control. So the user's answer stands only until
// the next key or click.
void CqvFDT_BasePPFrameImpl::OnStillOpen(bool closeAccepted) {
    if (!m_running || !Hwnd()) return;
    m_closing = m_closing && closeAccepted;
    m_pages.Attach(this, m_object.Get());
    EnableApply(false);
}

// The button stays enabled as long as a page has something that its Apply can write.
void CqvFDT_BasePPFrameImpl::EnableApply(bool enable) {
    CqvFDT_IDtmActiveXControlImpl::EnableApply(enable ||
                                               (m_applyPages && Parameters().EditingEnabled() && m_pages.AnyToApply()));
}

void CqvFDT_BasePPFrameImpl::ReturnFocusToPage() const {
    for (const HWND page : ChildrenOf(PageArea()))
        if (WindowStyle(page) & WS_VISIBLE)
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PAGE_CONTAINER, PPN_RESTORE_FOCUS), 0);
}

// A page that is clean again may have held the last edit that Apply could write; one that is still dirty may hold only
// edits that wait in closed fields, or may have one that can be written again.
STDMETHODIMP CqvFDT_BasePPFrameImpl::OnStatusChange(DWORD flags) noexcept try {
    if (flags & PROPPAGESTATUS_DIRTY) m_closing = false;
    EnableApply(false);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BasePPFrameImpl::SetAskApply(long ask) noexcept {
    m_applyPages = ask;
    return S_OK;
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::GetButton(long type, HWND* button) noexcept try {
    RETURN_IF_NULL(button, E_INVALIDARG);
    *button = m_buttons.OfType(type);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BasePPFrameImpl::EnableButton(long type, BOOL enable) noexcept {
    return Attempt([&] { EnableWindow(m_buttons.OfType(type), enable); });
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::ShowButton(long type, BOOL show) noexcept {
    return Attempt([&] { ShowWindow(m_buttons.OfType(type), show ? SW_SHOW : SW_HIDE); });
}

STDMETHODIMP CqvFDT_BasePPFrameImpl::SetButtonText(long type, BSTR text) noexcept {
    return Attempt([&] { SetWindowTextW(m_buttons.OfType(type), TextOf(text).c_str()); });
}
