#include "ui/qvFDT_BasePropertyPageImpl.h"

#include "interfaces/DtmServices.h"
#include "platform/Com.h"
#include "support/FdtNames.h"
#include "support/xml/XmlQuery.h"

CqvFDT_BasePropertyPageImpl::CqvFDT_BasePropertyPageImpl(const CLSID& classId, const Resources& resources,
                                                         std::span<const CActXParInfo> map, long dialogType)
    : PropertyPage(resources), CqvFDT_BaseActiveXImpl(classId, map, dialogType), m_controlKey(CreateGuidBSTR()) {}

STDMETHODIMP CqvFDT_BasePropertyPageImpl::Init(BSTR functionCall, IUnknown* dtm, VARIANT_BOOL* ok) noexcept {
    if (Hwnd()) SetWindowLongW(Hwnd(), GWL_EXSTYLE, WS_EX_CONTROLPARENT);
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    RETURN_IF_NULL(dtm, S_FALSE);

    const auto alive = KeepAlive();
    if (FAILED(Attempt([&] { functionCall ? Start(TextOf(functionCall), dtm) : AttachDtm(dtm); }))) {
        // A page that stayed registered would keep the DTM from ever being released.
        VARIANT_BOOL released;
        PrepareToRelease(&released);
        return S_FALSE;
    }
    *ok = VARIANT_TRUE;
    return S_OK;
}

void CqvFDT_BasePropertyPageImpl::Start(const std::wstring& functionCall, IUnknown* dtm) {
    m_registeredWith = dtm;
    m_operationPhase = opNOT_SUPPORTED;
    if (const auto management = Query<IqvFdtActiveXManagement>(dtm)) {
        ThrowIfFailed(management->ControlStarted(Bstr(m_controlKey), ControllingUnknown(), AXROLE_PAGE));
        const XmlDocument call = LoadXMLDocument(functionCall);
        if (!call) Throw(E_INVALIDARG);
        if (const auto phase = GetXmlValueBSTROpt(call, L"*/FDTFunctionCall/@ops:operationPhase"))
            m_operationPhase = OperationPhaseFromName(*phase).value_or(opNOT_SUPPORTED);
    } else {
        ThrowIfFailed(Require<IqvFdtActiveXContainer>(dtm)->RegisterControl(Bstr(m_controlKey), ControllingUnknown()));
    }

    VARIANT_BOOL done = VARIANT_FALSE;
    ThrowIfFailed(Initialize(dtm, &done));
    if (!done) Throw(E_FAIL);
}

STDMETHODIMP CqvFDT_BasePropertyPageImpl::PrepareToRelease(VARIANT_BOOL* ok) noexcept {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;

    const auto alive = KeepAlive();
    VARIANT_BOOL done = VARIANT_FALSE;
    if (FAILED(Terminate(&done)) || !done || FAILED(Attempt([this] { Withdraw(); }))) return S_FALSE;
    *ok = VARIANT_TRUE;
    return S_OK;
}

void CqvFDT_BasePropertyPageImpl::Withdraw() {
    if (const auto management = Query<IqvFdtActiveXManagement>(m_registeredWith))
        ThrowIfFailed(management->ControlFinished(Bstr(m_controlKey)));
    else if (const auto container = Query<IqvFdtActiveXContainer>(m_registeredWith))
        ThrowIfFailed(container->RegisterControl(Bstr(m_controlKey), nullptr));
    m_registeredWith = nullptr;
}

PageInfo CqvFDT_BasePropertyPageImpl::Describe() const {
    PageInfo info = PropertyPage::Describe();
    if (auto title = GetClassText(L"Title")) info.title = std::move(title);
    if (auto helpFile = GetHelpFile()) info.helpFile = std::move(helpFile);
    return info;
}

STDMETHODIMP CqvFDT_BasePropertyPageImpl::IsPageDirty() noexcept {
    return HasUnappliedChanges() && !Mode().Is(AXDLG_IMMEDIATE) ? S_OK : S_FALSE;
}

// The page is dirty while it holds an edit, even one that waits in a closed field: the frame must not go over it. The
// site also hears when Apply comes to have something to do, or no longer, as a field with an edit opens or closes.
void CqvFDT_BasePropertyPageImpl::SetDirty(bool dirty) {
    const bool offersApply = dirty && Parameters().HasEditsToApply();
    if (dirty == HasUnappliedChanges() && offersApply == m_offersApply) return;
    CqvFDT_BaseActiveXImpl::SetDirty(dirty);
    m_offersApply = offersApply;
    if (const auto site = PageSite()) site->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

// The page is dirty afterwards exactly while it holds an edit: the user may have typed on during the writes, and OK
// must not close over that; and an edit that went while the user was being told leaves nothing to apply. An edit that
// waits in a closed field is not written, and the apply fails with it.
STDMETHODIMP CqvFDT_BasePropertyPageImpl::Apply() noexcept try {
    const auto alive = KeepAlive();
    if (!Parameters().ValidateInput()) return E_FAIL;

    ParameterMap::Applied applied;
    const HRESULT result = Attempt([&] { Parameters().Apply(applied); });
    SetDirty(Parameters().HasEdits());
    if (FAILED(result)) return result;
    return Parameters().HasEdits() ? S_FALSE : S_OK;
}
CATCH_AS_HRESULT

// The DTM may close a field that holds an edit, which then goes; it may be the last that the page had. A field closed
// for a moment keeps its edit, which Apply writes again once the field opens.
HRESULT CqvFDT_BasePropertyPageImpl::DispatchNotification(ULONG id, const VARIANT& value) {
    const HRESULT result = CqvFDT_BaseActiveXImpl::DispatchNotification(id, value);
    SetDirty(Parameters().HasEdits());
    return result;
}

// A lost link locks the page and its edits with it, until the DTM is online again.
STDMETHODIMP CqvFDT_BasePropertyPageImpl::OnDtmStateChanged(long state) noexcept try {
    const auto alive = KeepAlive();
    RETURN_IF_FAILED(CqvFDT_BaseActiveXImpl::OnDtmStateChanged(state));
    SetDirty(Parameters().HasEdits());
    return S_OK;
}
CATCH_AS_HRESULT

std::optional<CFdtVariant> CqvFDT_BasePropertyPageImpl::AnswerInfo(ULONG kind) {
    if (kind == AXINFO_UPDATE_LIST && m_hidden) return PackParamUpdateInfoList({});
    if (kind == AXINFO_EDITS_TO_APPLY) return CFdtVariant(IsPageDirty() == S_OK && Parameters().HasEditsToApply());
    return CqvFDT_BaseActiveXImpl::AnswerInfo(kind);
}

void CqvFDT_BasePropertyPageImpl::OnShowWindow(bool show) {
    CqvFDT_BaseActiveXImpl::OnShowWindow(show);
    m_hidden = !show;
    FireDtmEvent(DTMEVT_UPDATE_LIST_CHANGED, m_controlKey);
}

Handled CqvFDT_BasePropertyPageImpl::OnMessage(const Message& message) {
    switch (message.id) {
        case WM_COMMAND:
            if (OnPageCommand(message)) return 0;
            break;

        case WM_SETCURSOR: m_lastFocus = GetFocus(); return 0;

        // The frame's dialog navigation walks into a control parent only.
        case WM_STYLECHANGING:
            if (static_cast<int>(message.wParam) != GWL_EXSTYLE) return 1;
            message.Data<STYLESTRUCT>().styleNew |= WS_EX_CONTROLPARENT;
            return 0;
    }
    if (const Handled result = OnControlMessage(message)) return result;
    return PropertyPage::OnMessage(message);
}
