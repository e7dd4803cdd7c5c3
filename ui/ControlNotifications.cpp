// What the DTM and the hosted displays report to a control.

#include <algorithm>

#include "platform/Com.h"
#include "support/VariantConversion.h"
#include "ui/qvFDT_BaseActiveXImpl.h"

namespace {

std::span<const VARIANT, 2> UnpackVariantPair(const VARIANT& pair) {
    if (pair.vt != kVariantArray) Throw(E_UNEXPECTED);
    const auto elements = VariantsOf(pair);
    if (elements.size() < 2) Throw(DISP_E_BADINDEX);
    return elements.first<2>();
}

}  // namespace

bool CqvFDT_BaseActiveXImpl::FlagOf(const VARIANT& value) {
    if (value.vt != VT_BOOL) Throw(E_INVALIDARG);
    return value.boolVal != VARIANT_FALSE;
}

STDMETHODIMP CqvFDT_BaseActiveXImpl::OnDtmStateChanged(long state) noexcept try {
    const bool wasOnline = std::exchange(m_mode.dtmState, state) == dsONLINE, online = state == dsONLINE;
    if (online)
        m_mode.controlState = csONLINE;
    else if (m_mode.controlState >= csOFFLINE)
        m_mode.controlState = csOFFLINE;

    if (m_mode.Is(AXDLG_ONLINE) && online != wasOnline) {
        m_mode.online = online;
        Attempt([&] { m_parameters.SetEditable(online); });
    }
    SetDialogType(m_mode.dialogType);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_BaseActiveXImpl::Notify(VARIANT id, VARIANT value) noexcept try {
    const ULONG notification = VariantToULong(id);
    if (m_mode.controlState == csRELEASING) return S_FALSE;
    const auto alive = KeepAlive();
    return DispatchNotification(notification, value);
}
CATCH_AS_HRESULT

HRESULT CqvFDT_BaseActiveXImpl::DispatchNotification(ULONG id, const VARIANT& value) {
    switch (id) {
        case AXN_VALUE_CHANGED:
        case AXN_DEVICE_VALUE_CHANGED:
        case AXN_STATE_CHANGED:
        case AXN_ENUMERATION_CHANGED:
            OnParameterNotification(id, VariantToULong(UnpackVariantPair(value)[0]));
            return S_OK;

        case AXN_SET_LANGUAGE:
            m_mode.language = Converted(value, VT_I4).lVal;
            for (const ULONG parameter : m_parameters.ParameterIds()) UpdateParameterTexts(parameter);
            return S_OK;

        case AXN_UPDATE_TEXTS:
            if (value.vt != VT_UI4) return E_INVALIDARG;
            UpdateParameterTexts(value.ulVal);
            return S_OK;

        case AXN_SET_USER_LEVEL: m_mode.userLevel = TryConvert<ULONG>(value).value_or(0); return S_OK;

        case AXN_SET_DATASET_EDITABLE:
            m_mode.dataSetLocked = !FlagOf(value);
            m_parameters.SetEditable(!m_mode.dataSetLocked);
            return S_OK;

        case AXN_SET_DTM_OPTION: m_privateDialogsAllowed = FlagOf(value); return S_OK;

        case AXN_DEVICE_RESET: m_parameters.OnDeviceReset(); return S_OK;

        case AXN_SET_SCHEMA_PATH:
            return UseSchemaFolder(VariantToBSTR(value),
                                   L"InitializeSchemaCache returned 0x%X, maybe thereis a problem with MSXML.");

        case AXN_SET_TRANSLATION_PATH:
            if (value.vt != VT_BSTR) return S_FALSE;
            m_translationPath = TextOf(value.bstrVal);
            return S_OK;

        case AXN_DTM_MESSAGE:
            if (TryConvert<ULONG>(value) == DTMEVT_REACHED_ONLINE && m_mode.Is(AXDLG_ONLINE))
                Attempt([this] { m_parameters.ReadAllParameters(); });
            return S_OK;

        case AXN_CLEAR_DIRTY:
        case AXN_CLEAR_DIRTY_ONLINE:
            if (FlagOf(value) && (id == AXN_CLEAR_DIRTY || m_mode.ShowsDevice())) OnTransferComplete();
            return S_OK;

        default: return S_FALSE;
    }
}

// Every open control hears of every parameter. The value in the notification is not used: the DTM is asked.
void CqvFDT_BaseActiveXImpl::OnParameterNotification(ULONG notification, ULONG id) {
    // Between registration and Initialize there is no DTM to ask yet.
    if (!m_dtm || !m_parameters.Has(id)) return;

    switch (notification) {
        case AXN_STATE_CHANGED: return m_parameters.RefreshState(id);
        case AXN_DEVICE_VALUE_CHANGED:
            if (m_mode.ShowsDevice()) m_parameters.ShowDeviceValue(id);
            return;
        case AXN_ENUMERATION_CHANGED: m_parameters.RefillEnumerationControl(id); [[fallthrough]];
        case AXN_VALUE_CHANGED:
            if (m_mode.Is(AXDLG_MIXED | AXDLG_OFFLINE) || !m_dtm.IsDeviceParameter(id))
                m_parameters.ShowDataSetValue(id);
    }
}

void CqvFDT_BaseActiveXImpl::OnTransferComplete() {
    if (!m_parameters.HasEdits()) SetDirty(false);
}

STDMETHODIMP CqvFDT_BaseActiveXImpl::OnDisplayEvent(long controlId, long kind, VARIANT data) noexcept try {
    if (kind == DISPEVT_SELECTED) return data.vt == kVariantArray || data.vt == VT_UI4 ? S_OK : E_UNEXPECTED;
    if (kind != DISPEVT_EDITED && kind != DISPEVT_VALUE_CHANGED) return S_OK;

    const bool withValue = kind == DISPEVT_VALUE_CHANGED;
    if (withValue && data.vt == kVariantArray && !data.parray) return E_POINTER;
    const VARIANT& id = withValue ? UnpackVariantPair(data)[0] : data;
    if (id.vt != VT_UI4) return E_UNEXPECTED;

    const auto rows = m_parameters.Rows();
    const auto row = std::ranges::find_if(rows, [&](const ParameterRow& candidate) {
        return candidate.controlId == controlId && candidate.parameterId == id.ulVal;
    });
    if (row == rows.end()) return E_FAIL;

    if (m_parameters.OnEdited(*row)) SetDirty(true);
    if (withValue) m_parameters.ShowParameterValue(id.ulVal, UnpackVariantPair(data)[1]);
    return S_OK;
}
CATCH_AS_HRESULT
