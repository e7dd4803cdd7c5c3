#include "components/functions/FunctionDialog.h"

#include "interfaces/DtmServices.h"
#include "interfaces/Notifications.h"
#include "platform/Com.h"
#include "support/VariantArrays.h"
#include "support/VariantConversion.h"

namespace {

// The frame may destroy the dialog when it is asked to close it, which must not happen inside a button's click.
constexpr UINT WM_REQUEST_CLOSE = WM_APP;

}  // namespace

STDMETHODIMP FunctionDialog::Init(BSTR invokeId, BSTR functionCall, IDtm* dtm, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    const auto management = Query<IqvFdtActiveXManagement>(dtm);
    if (!management || m_dtm) return S_FALSE;

    const auto alive = KeepAlive();
    m_invokeId = TextOf(invokeId);
    m_functionCall = TextOf(functionCall);
    if (management->ControlStarted(invokeId, ControllingUnknown(), AXROLE_FUNCTION) == S_OK &&
        Initialize(dtm, ok) == S_OK)
        return S_OK;

    // A control that stayed registered would keep the DTM from ever being released.
    m_dtm = nullptr;
    management->ControlFinished(invokeId);
    return S_FALSE;
}
CATCH_AS_HRESULT

STDMETHODIMP FunctionDialog::PrepareToRelease(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    const auto alive = KeepAlive();
    if (const auto management = Query<IqvFdtActiveXManagement>(m_dtm))
        ThrowIfFailed(management->ControlFinished(Bstr(m_invokeId)));
    return Terminate(ok);
}
CATCH_AS_HRESULT

STDMETHODIMP FunctionDialog::Initialize(IUnknown* dtm, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    RETURN_IF_NULL(dtm, E_POINTER);
    m_dtm = dtm;
    RefreshIfOpen();
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP FunctionDialog::Terminate(VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    m_dtm = nullptr;
    m_situation = {};
    *ok = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP FunctionDialog::OnDtmStateChanged(long state) noexcept try {
    Situation next = m_situation;
    next.dtmState = state;
    Follow(next);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP FunctionDialog::Notify(VARIANT id, VARIANT value) noexcept try {
    Situation next = m_situation;
    switch (VariantToULong(id)) {
        case AXN_SET_USER_LEVEL: next.userLevel = VariantToULong(value); break;
        case AXN_SET_DATASET_EDITABLE: next.dataSetEditable = VariantToBool(value); break;
        case AXN_SET_LANGUAGE: RefreshIfOpen(); break;
    }
    Follow(next);
    return S_OK;
}
CATCH_AS_HRESULT

void FunctionDialog::Follow(const Situation& situation) {
    if (std::exchange(m_situation, situation) != situation) RefreshIfOpen();
}

void FunctionDialog::RefreshIfOpen() {
    if (Hwnd() && m_dtm) Refresh();
}

// The DTM asks a control that is not open with the pair {kind, DTM}.
STDMETHODIMP FunctionDialog::GetInfo(VARIANT kind, VARIANT* info) noexcept try {
    RETURN_IF_NULL(info, E_POINTER);
    VariantInit(info);
    const bool paired = kind.vt == kVariantArray;
    switch (VariantToULong(paired ? GetVariantArrayElement(kind, 0) : kind)) {
        case AXINFO_FUNCTION_CALL: *info = Variant(m_functionCall).Detach(); return S_OK;
        case AXINFO_PARAMETER_IDS: {
            const auto dtm = paired ? VariantToUnknown(GetVariantArrayElement(kind, 1)) : m_dtm;
            *info = MakeULongArray(DocumentedParameters(dtm.Get())).Detach();
            return S_OK;
        }
        default: return S_FALSE;
    }
}
CATCH_AS_HRESULT

Handled FunctionDialog::OnMessage(const Message& message) {
    if (message.id == WM_INITDIALOG) {
        RefreshIfOpen();
    } else if (message.id == WM_CLOSE || (message.IsClick() && message.ControlId() == IDCANCEL)) {
        PostMessageW(Hwnd(), WM_REQUEST_CLOSE, 0, 0);
        return 0;
    } else if (message.id == WM_REQUEST_CLOSE) {
        VARIANT_BOOL closing;
        if (const auto container = Query<IqvFdtActiveXContainer>(m_dtm))
            container->RequestControlClose(Bstr(m_invokeId), &closing);
        return 0;
    } else if (message.id == WM_MOUSEACTIVATE) {
        UiActivate();
    }
    return DialogControl::OnMessage(message);
}
