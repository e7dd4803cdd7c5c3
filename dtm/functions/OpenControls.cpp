// The open controls: what they are told when they start, the broadcasts to them, and their end.
// Any call on a control or on the frame may start or finish controls, so no entry is used across one.

#include <algorithm>

#include "dtm/audit/qvFDT_AuditTrailImpl.h"
#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "interfaces/DtmCore.h"
#include "interfaces/DtmEvents.h"
#include "interfaces/Notifications.h"
#include "platform/Com.h"
#include "support/ModuleFiles.h"
#include "support/VariantConversion.h"
#include "support/translation/TranslationFiles.h"

namespace {

// Empty for a control that was not opened for a function.
std::wstring FunctionCallOf(IqvFdtActiveXInfo& control) {
    CFdtVariant call;
    if (FAILED(control.GetInfo(CFdtVariant(AXINFO_FUNCTION_CALL), call.Receive()))) return {};
    return SUCCEEDED(call.ChangeType(VT_BSTR)) ? TextOf(call.bstrVal) : std::wstring();
}

HRESULT RaiseControlEvent(DtmContext& dtm, DtmEvent event, const std::wstring& key) {
    const auto events = dtm.Self<IqvFdtDtmEvents>();
    return events ? events->OnDtmEvent(CFdtVariant(event), CFdtVariant(key)) : S_OK;
}

}  // namespace

STDMETHODIMP CqvFDT_FunctionContainerImpl::RegisterControl(BSTR key, IUnknown* control) noexcept {
    RETURN_IF_FAILED(control ? ControlStarted(key, control, AXROLE_FUNCTION) : ControlFinished(key));
    return S_OK;
}

STDMETHODIMP CqvFDT_FunctionContainerImpl::ControlStarted(BSTR controlKey, IUnknown* control, long flags) noexcept try {
    RETURN_IF_NULL(control, E_POINTER);
    SOpenControlEntry entry{.m_bsKey = TextOf(controlKey),
                            .m_pControl = Query<IUnknown>(control),
                            .m_pListener = Query<IqvFdtActiveX4>(control),
                            .m_bIsFunction = !(flags & AXROLE_PAGE)};

    const auto info = Query<IqvFdtActiveXInfo>(control);
    if (info && Setup().container) info->SetFdtContainer(Setup().container.Get());
    if (const auto call = info && entry.m_bIsFunction ? FunctionCallOf(*info.Get()) : L""; !call.empty()) {
        const auto functionId = ReadFunctionCallId(call);
        RETURN_IF_NULL(functionId, S_FALSE);
        entry.m_lFunctionId = *functionId;
        AuditFunction(*functionId, L"Function started");
    }

    if (!FindOpenControl(entry.m_bsKey)) m_openControls.push_back(entry);
    if (entry.m_pListener) HandOver(*entry.m_pListener.Get(), info.Get() != nullptr, entry.m_bsKey);
    if (entry.m_bIsFunction) OnFunctionOpened(entry.m_bsKey, entry.m_lFunctionId);
    return S_OK;
}
CATCH_AS_HRESULT

void CqvFDT_FunctionContainerImpl::HandOver(IqvFdtActiveX4& control, bool knowsContainer, const std::wstring& key) {
    const auto notify = [&](Notification id, const CFdtVariant& value) {
        return control.Notify(CFdtVariant(id), value);
    };
    ThrowIfFailed(control.OnDtmStateChanged(m_announcedState));
    if (const auto container = Setup().container; container && !knowsContainer) {
        Bstr schemaFolder;
        ThrowIfFailed(container->GetXmlSchemaPath(schemaFolder.Receive()));
        ThrowIfFailed(notify(AXN_SET_SCHEMA_PATH, schemaFolder.Text()));
    }
    ThrowIfFailed(notify(AXN_SET_DEVICE_TYPE, Setup().dataSetText));
    notify(AXN_SET_USER_LEVEL, Setup().userLevel);
    ThrowIfFailed(notify(AXN_SET_TRANSLATION_PATH, GetTranslationFolder()));
    ThrowIfFailed(notify(AXN_SET_LANGUAGE, Setup().languageId));
    ThrowIfFailed(notify(AXN_SET_DTM_OPTION, Setup().privateDialogsEnabled));
    ThrowIfFailed(RaiseControlEvent(*this, DTMEVT_CONTROL_READY, key));
}

// An entry counts at most one lock request, which its end gives back.
void CqvFDT_FunctionContainerImpl::OnFunctionOpened(const std::wstring& key, long functionId) {
    const SFunctionInfo* function = functionId > 0 ? FindFunction(functionId) : nullptr;
    SOpenControlEntry* entry = FindOpenControl(key);
    if (!function || (function->m_bStatus & fsNO_DATASET_LOCK) || !entry) return;

    const bool counted = !std::exchange(entry->m_bLockCounted, true);
    if (FAILED(LockDataSet(counted))) {
        if (entry = FindOpenControl(key); entry && counted) entry->m_bLockCounted = false;
    } else if (!HoldsDataSetLock()) {
        BroadcastNotification(CFdtVariant(AXN_SET_DATASET_EDITABLE), CFdtVariant(false));
    }
}

STDMETHODIMP CqvFDT_FunctionContainerImpl::ControlFinished(BSTR controlKey) noexcept try {
    const std::wstring key = TextOf(controlKey);
    const SOpenControlEntry* open = FindOpenControl(key);
    RETURN_IF_NULL(open, S_OK);
    // The control may hold the last reference to the DTM, and the entry the last one to the control.
    const auto alive = KeepAlive();
    const SOpenControlEntry entry = *open;

    RaiseControlEvent(*this, DTMEVT_PAGE_HIDDEN, key);
    if (entry.m_bIsFunction) {
        AuditFunction(entry.m_lFunctionId, L"Function finished");
        PostDtmMessage(APPLICATION_CLOSED, CFdtVariant(key));
    }
    const bool removed = std::erase_if(m_openControls, [&](const auto& other) { return other.m_bsKey == key; });
    if (removed && entry.m_bLockCounted) ReleaseDataSetLock();
    return S_OK;
}
CATCH_AS_HRESULT

void CqvFDT_FunctionContainerImpl::AuditFunction(long functionId, const wchar_t* what) {
    if (const SFunctionInfo* function = functionId > 0 ? FindFunction(functionId) : nullptr)
        AuditTrailEntry(*this, LoadResourceString(function->m_szLabel), what);
}

auto CqvFDT_FunctionContainerImpl::FindOpenControl(std::wstring_view key) noexcept -> SOpenControlEntry* {
    const auto entry = std::ranges::find(m_openControls, key, &SOpenControlEntry::m_bsKey);
    return entry == m_openControls.end() ? nullptr : &*entry;
}

ComPtr<IUnknown> CqvFDT_FunctionContainerImpl::GetOpenControl(std::wstring_view key) const noexcept {
    const auto entry = std::ranges::find(m_openControls, key, &SOpenControlEntry::m_bsKey);
    return entry == m_openControls.end() ? nullptr : entry->m_pControl;
}

STDMETHODIMP CqvFDT_FunctionContainerImpl::RequestControlClose(BSTR key, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    const SOpenControlEntry* entry = FindOpenControl(TextOf(key));
    RETURN_IF_NULL(entry, E_FAIL);
    if (!entry->m_bIsFunction) return S_FALSE;

    VARIANT_BOOL agreed = VARIANT_TRUE;
    // A copy, because the caller's key may end with the control.
    if (const auto frame = Frame<IFdtActiveX>())
        RETURN_IF_FAILED(frame->CloseActiveXControlRequest(Bstr(entry->m_bsKey), &agreed));
    *ok = ToVariantBool(agreed);
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT CqvFDT_FunctionContainerImpl::RequestCloseAllControls() noexcept try {
    for (const SOpenControlEntry& entry : std::vector(m_openControls)) {
        if (!entry.m_bIsFunction || !FindOpenControl(entry.m_bsKey)) continue;
        VARIANT_BOOL closing = VARIANT_FALSE;
        RETURN_IF_FAILED(RequestControlClose(Bstr(entry.m_bsKey), &closing));
        if (!closing) return E_FAIL;
    }
    return S_OK;
}
CATCH_AS_HRESULT

// Reaches the controls that are open now and still are when their turn comes. The answer is the last failure.
template <class Call>
HRESULT CqvFDT_FunctionContainerImpl::Broadcast(const Call& call) noexcept try {
    std::vector<ComPtr<IqvFdtActiveX4>> listeners;
    listeners.reserve(m_openControls.size());
    for (const SOpenControlEntry& entry : m_openControls) listeners.push_back(entry.m_pListener);

    HRESULT result = S_OK;
    for (const auto& listener : listeners) {
        RETURN_IF_NULL(listener, E_UNEXPECTED);
        const auto isListener = [&](const SOpenControlEntry& entry) {
            return entry.m_pListener.Get() == listener.Get();
        };
        if (std::ranges::none_of(m_openControls, isListener)) continue;
        if (const HRESULT answer = call(*listener.Get()); FAILED(answer)) result = answer;
    }
    return result;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_FunctionContainerImpl::NotifyStateChanged(long state) noexcept {
    m_announcedState = state;
    return Broadcast([&](IqvFdtActiveX4& control) { return control.OnDtmStateChanged(state); });
}

STDMETHODIMP CqvFDT_FunctionContainerImpl::BroadcastMessage(VARIANT parameterId, BSTR text, VARIANT value) noexcept {
    return Broadcast([&](IqvFdtActiveX4& control) { return control.ShowMessage(parameterId, text, value); });
}

STDMETHODIMP CqvFDT_FunctionContainerImpl::BroadcastNotification(VARIANT id, VARIANT value) noexcept {
    return Broadcast([&](IqvFdtActiveX4& control) { return control.Notify(id, value); });
}
