#include "ui/qvFDT_BaseActiveXImplEx.h"

#include "interfaces/Fdt.h"
#include "platform/Com.h"
#include "ui/ControlIds.h"
#include "ui/binding/DeviceTurn.h"

namespace {

// Notifications that only the status bar has a use for.
constexpr ULONG AXN_SET_DTM_FLAG = 10000;    // flag
constexpr ULONG AXN_SET_DTM_STATUS = 10001;  // VT_UI2

ConnectionStatus ConnectionStatusOf(long dtmState) noexcept {
    switch (dtmState) {
        case dsGOINGONLINE: return CONNECTION_GOING_ONLINE;
        case dsONLINE: return CONNECTION_ONLINE;
        case dsGOINGOFFLINE: return CONNECTION_GOING_OFFLINE;
        default: return CONNECTION_OFFLINE;
    }
}

DialogModeStatus DialogModeStatusOf(const DialogMode& mode) noexcept {
    switch (mode.dialogType & ~AXDLG_IMMEDIATE) {
        case AXDLG_ONLINE: return mode.dataSetLocked ? DIALOGMODE_ONLINE_LOCKED : DIALOGMODE_ONLINE;
        case AXDLG_OFFLINE: return mode.dataSetLocked ? DIALOGMODE_OFFLINE_LOCKED : DIALOGMODE_OFFLINE;
        case AXDLG_MIXED: return mode.dataSetLocked ? DIALOGMODE_MIXED_LOCKED : DIALOGMODE_MIXED;
        default: return DIALOGMODE_OTHER;
    }
}

constexpr SwitchStatus Switch(bool on) noexcept {
    return on ? SWITCH_ON : SWITCH_OFF;
}

USHORT WordOf(const VARIANT& value) {
    if (value.vt != VT_UI2) Throw(E_INVALIDARG);
    return value.uiVal;
}

}  // namespace

CqvFDT_BaseActiveXImplEx::CqvFDT_BaseActiveXImplEx(const CLSID& classId, const CLSID& textsClassId, int dialogId,
                                                   std::span<const CActXParInfo> map, long dialogType)
    : DialogControl(classId, dialogId), CqvFDT_BaseActiveXImpl(textsClassId, map, dialogType) {}

void CqvFDT_BaseActiveXImplEx::OnConnected() {
    EnableApply(false);
    SetDialogType(Mode().dialogType);
}

STDMETHODIMP CqvFDT_BaseActiveXImplEx::OnDtmStateChanged(long state) noexcept try {
    RETURN_IF_FAILED(CqvFDT_BaseActiveXImpl::OnDtmStateChanged(state));
    SetStatusBarItem(STATUS_CONNECTION, ConnectionStatusOf(state));
    return CheckCyclicUpdate();
}
CATCH_AS_HRESULT

void CqvFDT_BaseActiveXImplEx::SetDialogType(long type) {
    CqvFDT_BaseActiveXImpl::SetDialogType(type);
    SetStatusBarItem(STATUS_WRITE_MODE, Switch(Mode().Is(AXDLG_IMMEDIATE)));
    SetStatusBarItem(STATUS_DIALOG_MODE, DialogModeStatusOf(Mode()));
}

HRESULT CqvFDT_BaseActiveXImplEx::CheckCyclicUpdate() noexcept try {
    const bool hasList = !UnpackParamUpdateInfoList(AnswerInfo(AXINFO_UPDATE_LIST).value_or(CFdtVariant())).empty();
    SetStatusBarItem(STATUS_CYCLIC_UPDATE,
                     Switch(hasList && Mode().dtmState == dsONLINE && Mode().dialogType == AXDLG_ONLINE));
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT CqvFDT_BaseActiveXImplEx::DispatchNotification(ULONG id, const VARIANT& value) {
    switch (id) {
        case AXN_SET_DATASET_STATE:
            if (WordOf(value) <= static_cast<USHORT>(DataSetState::AllDataLoaded))
                SetStatusBarItem(STATUS_DATASET_STATE, value.uiVal);
            return S_OK;
        case AXN_SET_DTM_FLAG: SetStatusBarItem(STATUS_DTM_FLAG, Switch(FlagOf(value))); return S_OK;
        case AXN_SET_DTM_STATUS:
            if (const USHORT status = WordOf(value); m_statusOptions & STATUS_DTM_STATUS)
                SetStatusBarItem(STATUS_DTM_STATUS, status);
            return S_OK;
    }

    const HRESULT result = CqvFDT_BaseActiveXImpl::DispatchNotification(id, value);
    if (id == AXN_SET_LANGUAGE) SetStatusBarTranslation();
    if (id == AXN_SET_DATASET_EDITABLE) SetDialogType(Mode().dialogType);
    if (id == AXN_SET_USER_LEVEL && (m_statusOptions & STATUS_USER_LEVEL))
        SetStatusBarItem(STATUS_USER_LEVEL, Mode().userLevel);
    return result;
}

STDMETHODIMP CqvFDT_BaseActiveXImplEx::GetInfo(VARIANT kind, VARIANT* info) noexcept try {
    if (kind.vt != kVariantArray) return CqvFDT_BaseActiveXImpl::GetInfo(kind, info);

    RETURN_IF_NULL(info, E_POINTER);
    VariantInit(info);
    const auto pair = VariantsOf(kind);
    if (pair.size() < 2) return DISP_E_BADINDEX;
    if (pair[1].vt != VT_UNKNOWN) return S_OK;
    ReplaceDtm(Require<IDtm>(pair[1].punkVal, E_POINTER).Get());
    return CqvFDT_BaseActiveXImpl::GetInfo(pair[0], info);
}
CATCH_AS_HRESULT

std::optional<CFdtVariant> CqvFDT_BaseActiveXImplEx::AnswerInfo(ULONG kind) {
    if (kind == AXINFO_FUNCTION_CALL) return CFdtVariant(FunctionCall());
    return CqvFDT_BaseActiveXImpl::AnswerInfo(kind);
}

HRESULT CqvFDT_BaseActiveXImplEx::ApplyChanges() noexcept try {
    const auto alive = KeepAlive();
    if (Dtm() && DeviceTurn::IsTaken(Dtm())) {
        ShowUserMessage(GetToolkitMessage(ControlMessage::DeviceBusy), GetToolkitMessage(ControlMessage::Warning),
                        MB_ICONEXCLAMATION);
        return E_PENDING;
    }
    if (!Parameters().ValidateInput()) return E_FAIL;
    RETURN_IF_NULL(Dtm(), E_POINTER);

    // An empty transaction would only clutter the audit trail, before that of the pages.
    if (Parameters().HasEdits()) {
        const AuditTransaction transaction(Dtm());
        RETURN_IF_FAILED(transaction.Opened());
        Parameters().Apply(m_applied);
    }
    EnableApply(Parameters().HasEditsToApply());
    return S_OK;
}
CATCH_AS_HRESULT

void CqvFDT_BaseActiveXImplEx::EnableApply(bool enable) {
    const HWND button = Item(IDC_APPLY);
    if (!button) return;
    if (!enable) {
        SetDefaultLook(button, false);
        // A disabled window would swallow the keyboard.
        if (GetFocus() == button) SetFocus(GetNextDlgTabItem(Hwnd(), button, FALSE));
    }
    EnableWindow(button, enable);
}

void CqvFDT_BaseActiveXImplEx::OnTransferComplete() {
    if (!Parameters().HasEditsToApply()) EnableApply(false);
}

bool CqvFDT_BaseActiveXImplEx::OnControlChange(int controlId) {
    const bool handled = CqvFDT_BaseActiveXImpl::OnControlChange(controlId);
    if (!IsUpdating()) EnableApply(true);
    return handled;
}

bool CqvFDT_BaseActiveXImplEx::OnButton(int id) {
    switch (id) {
        case IDOK:
            if (SUCCEEDED(ApplyChanges())) PostCloseRequest();
            return true;
        case IDCANCEL: PostCloseRequest(); return true;
        case IDC_APPLY: ApplyChanges(); return true;
        default: return false;
    }
}

void CqvFDT_BaseActiveXImplEx::PostCloseRequest() noexcept {
    if (Hwnd()) PostMessageW(Hwnd(), WM_AX_CLOSE_REQUEST, 0, reinterpret_cast<LPARAM>(ControllingUnknown()));
}

Handled CqvFDT_BaseActiveXImplEx::OnMessage(const Message& message) {
    if (message.IsClick() && OnButton(message.ControlId())) return 0;
    // No help is shown, but the container is not to show its own either.
    if (message.id == WM_HELP) return TRUE;
    if (message.id == WM_MOUSEACTIVATE) {
        UiActivate();
        if (const HWND grandparent = GetParent(GetParent(Hwnd()))) BringWindowToTop(grandparent);
    }
    if (const Handled result = OnControlMessage(message)) return result;
    return DialogControl::OnMessage(message);
}

bool CqvFDT_BaseActiveXImplEx::PreTranslate(MSG& message) {
    if (!IsKeyboardOrMouseMessage(message.message)) return false;

    const bool keyDown = message.message == WM_KEYDOWN;
    const bool ours =
        keyDown && (message.wParam == VK_ESCAPE || message.wParam == VK_CANCEL || message.wParam == VK_EXECUTE);
    const bool plainCharacter = message.message == WM_CHAR && !SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0);
    if (!ours && !plainCharacter) return ProcessDialogMessage(message);

    if (IsTakenByHostedControl(ChildContaining(Hwnd(), GetFocus()), message)) return true;
    if (!keyDown || message.wParam != VK_ESCAPE) return false;
    PostCloseRequest();
    return true;
}
