#include "ui/qvFDT_IDtmActiveXControlImpl.h"

#include "interfaces/DtmCore.h"
#include "interfaces/DtmServices.h"
#include "platform/Com.h"

namespace {

constexpr wchar_t kAnyPhase[] =
    L"<?xml version=\"1.0\" ?><FDT xmlns=\"x-schema:FDTOperationPhaseSchema.xml\"\t\toperationPhase=\"notSupported\"/>";

}  // namespace

STDMETHODIMP CqvFDT_IDtmActiveXControlImpl::Init(BSTR invokeId, BSTR functionCall, IDtm* dtm,
                                                 VARIANT_BOOL* result) noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    *result = VARIANT_FALSE;
    if (!dtm || !functionCall || SysStringLen(invokeId) == 0 || m_used || m_registered) return S_FALSE;

    const auto self = KeepAlive();
    m_invokeId = TextOf(invokeId);
    m_functionCall = TextOf(functionCall);
    m_dtmIdentity = Query<IUnknown>(dtm);
    m_dtm = dtm;

    // A registration that stayed would keep the DTM from ever being released.
    ScopeExit undo([this] {
        if (m_used) Stop();
        Withdraw();
    });
    if (const HRESULT started = Start(); started != S_OK) return started;
    undo.Dismiss();
    *result = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT CqvFDT_IDtmActiveXControlImpl::Start() {
    // The DTM hands over the schema folder while it registers the control, so no document loads before that.
    if (FAILED(Register())) return S_FALSE;
    if (FAILED(Attempt([this] { m_function = InvokedFunction::FromCall(LoadXMLDocument(m_functionCall)); })))
        return S_FALSE;

    Bstr list;
    m_dtm->GetFunctions(Bstr(kAnyPhase), list.Receive());
    const XmlDocument functions = LoadXMLDocument(list.Text());
    if (!functions) return E_FAIL;
    if (FAILED(Attempt([&] { m_function.LookUp(functions); }))) return S_FALSE;

    if (const auto type = m_function.WantedDialogType()) {
        SetDialogType(*type);
        if (m_function.application != ApplicationId::MainOperation) CheckCyclicUpdate();
    }

    m_used = true;
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (FAILED(Initialize(m_dtmIdentity.Get(), &ok)) || !ok) return S_FALSE;

    if (!Query<IqvFdtActiveXManagement>(m_dtmIdentity)) return S_OK;
    const auto events = Query<IqvFdtDtmEvents>(m_dtmIdentity);
    const CFdtVariant initialized(static_cast<LONG>(DTMEVT_CONTROL_INITIALIZED));
    return events && SUCCEEDED(events->OnDtmEvent(initialized, CFdtVariant())) ? S_OK : S_FALSE;
}

HRESULT CqvFDT_IDtmActiveXControlImpl::Register() {
    m_registered = true;  // a DTM that fails halfway keeps the entry
    if (const auto management = Query<IqvFdtActiveXManagement>(m_dtmIdentity))
        return management->ControlStarted(Bstr(m_invokeId), ControllingUnknown(), AXROLE_FUNCTION);
    const auto container = Query<IqvFdtActiveXContainer>(m_dtmIdentity);
    return container ? container->RegisterControl(Bstr(m_invokeId), ControllingUnknown()) : E_NOINTERFACE;
}

HRESULT CqvFDT_IDtmActiveXControlImpl::Withdraw() {
    const auto management = Query<IqvFdtActiveXManagement>(m_dtmIdentity);
    const auto container = Query<IqvFdtActiveXContainer>(m_dtmIdentity);
    if (!management && !container) {
        m_registered = false;
        return E_FAIL;
    }
    if (!m_registered) return S_OK;
    if (!management)
        RETURN_IF_FAILED(container->RegisterControl(Bstr(m_invokeId), nullptr));
    else if (FAILED(management->ControlFinished(Bstr(m_invokeId))))
        return S_FALSE;
    m_registered = false;
    return S_OK;
}

STDMETHODIMP CqvFDT_IDtmActiveXControlImpl::PrepareToRelease(VARIANT_BOOL* result) noexcept try {
    RETURN_IF_NULL(result, E_POINTER);
    *result = VARIANT_FALSE;
    const auto self = KeepAlive();
    if (!OfferTransfer() || !ConfirmRelease() || !Stop()) {
        OnStillOpen(false);
        return S_FALSE;
    }
    const HRESULT withdrawn = Withdraw();
    *result = ToVariantBool(withdrawn == S_OK);
    return withdrawn;
}
CATCH_AS_HRESULT

// What was applied to only one of device and data set can be carried over to the other. False when the user cancels.
bool CqvFDT_IDtmActiveXControlImpl::OfferTransfer() {
    const auto [toDevice, toDataSet] = AppliedChanges();
    if (Mode().dtmState < dsCOMMUNICATIONSET || !(toDevice || toDataSet)) return true;

    using enum ControlMessage;
    const int answer = ShowUserMessage(GetToolkitMessage(toDevice ? ChangedInDevice : ChangedInDtm),
                                       GetToolkitMessage(toDevice ? UploadCaption : DownloadCaption),
                                       MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDYES) FireDtmEvent(toDevice ? DTMEVT_UPLOAD : DTMEVT_DOWNLOAD, L"");
    return answer != IDCANCEL;
}

bool CqvFDT_IDtmActiveXControlImpl::Stop() {
    const ControlState running = GetControlState();
    SetControlState(csRELEASING);
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (SUCCEEDED(Terminate(&ok)) && ok) return true;
    SetControlState(running);
    return false;
}

HRESULT CqvFDT_IDtmActiveXControlImpl::RequestClose() noexcept try {
    VARIANT_BOOL ok = VARIANT_FALSE;
    RETURN_IF_FAILED(Require<IqvFdtActiveXContainer>(m_dtmIdentity)->RequestControlClose(Bstr(m_invokeId), &ok));
    return ok ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

Handled CqvFDT_IDtmActiveXControlImpl::OnMessage(const Message& message) {
    if (message.id != WM_AX_CLOSE_REQUEST) return CqvFDT_BaseActiveXImplEx::OnMessage(message);
    const bool accepted = RequestClose() == S_OK;
    if (m_registered) OnStillOpen(accepted);
    return TRUE;
}
