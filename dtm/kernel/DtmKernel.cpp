#include "dtm/kernel/DtmKernel.h"

#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "dtm/thread/Completion.h"
#include "interfaces/Channels.h"
#include "interfaces/Communication.h"
#include "platform/Wait.h"

namespace {

constexpr DWORD kStableStateWaitMs = 60000;
constexpr DWORD kConnectRequestWaitMs = 60000;
// Runs out when the frame pumps messages while it shows the earlier report, and this one arises in there.
constexpr DWORD kProgressGateWaitMs = 5000;

constexpr const wchar_t* kSchemaFiles[] = {
    L"DTMInformationSchema.xml",     L"DTMInitSchema.xml",         L"DTMParameterSchema.xml",
    L"DTMEnvironmentSchema.xml",     L"FDTDataTypesSchema.xml",    L"FDTApplicationIdSchema.xml",
    L"DTMFunctionsSchema.xml",       L"DTMFunctionCallSchema.xml", L"FDTOperationPhaseSchema.xml",
    L"FDTUserInformationSchema.xml", L"FDTUserMessageSchema.xml",
};

class CProgressMessageWorker final : public CWorker {
public:
    CProgressMessageWorker(SProgressEvent report, const Event& gate)
        : m_report(std::move(report)), m_gate(gate.Handle()) {}

    void Execute(const DtmLink& link) override {
        link.NotifyFrame(&IFrameDtmEvents::OnProgress, Bstr(m_report.text), m_report.percent,
                         ToVariantBool(m_report.running));
    }

private:
    SProgressEvent m_report;
    Completion m_gate;
};

}  // namespace

DtmKernel::DtmKernel() : m_xml(kSchemaFiles, [this](const std::wstring& text) { Trace(text); }) {
    m_lastDocumentDelivered.Set();
    m_progressGate.Set();
}

STDMETHODIMP DtmKernel::GetLanguageId(long* languageId) noexcept {
    RETURN_IF_NULL(languageId, E_INVALIDARG);
    *languageId = Setup().languageId;
    return S_OK;
}

STDMETHODIMP DtmKernel::GetSystemTag(BSTR* systemTag) noexcept try {
    RETURN_IF_NULL(systemTag, E_INVALIDARG);
    *systemTag = Bstr(Setup().systemTag).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP DtmKernel::GetToolkitMessage(long id, BSTR* text) noexcept try {
    RETURN_IF_NULL(text, E_POINTER);
    const std::wstring message = ToolkitText(static_cast<ToolkitMessage>(id));
    *text = message.empty() ? nullptr : Bstr(message).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

std::wstring DtmKernel::ToolkitText(ToolkitMessage message) {
    return LookUpToolkitMessage(ControllingUnknown(), message);
}

void DtmKernel::Trace(const std::wstring& text) noexcept {
    Attempt([&] { m_traces.Trace(text); });
}

STDMETHODIMP DtmKernel::BroadcastEvent(VARIANT id, VARIANT value) noexcept {
    if (const auto channels = Self<IqvFdtChannelContainer4>()) RETURN_IF_FAILED(channels->BroadcastEvent(id, value));
    RETURN_IF_FAILED(Functions().BroadcastNotification(id, value));
    return S_OK;
}

HRESULT DtmKernel::Announce(Notification id, const CFdtVariant& value) noexcept {
    return BroadcastEvent(CFdtVariant(id), value);
}

STDMETHODIMP DtmKernel::ShowProgress(BSTR text, long percent, VARIANT_BOOL running) noexcept try {
    return ReportProgress(TextOf(text), percent, running != VARIANT_FALSE);
}
CATCH_AS_HRESULT

HRESULT DtmKernel::ReportProgress(const std::wstring& text, long percent, bool running) noexcept try {
    RETURN_IF_NULL(Setup().container, E_FAIL);
    if (running && !m_progressGate.IsSet()) return S_OK;
    WaitWithMessagePump(m_progressGate.Handle(), kProgressGateWaitMs);

    const SProgressEvent report(text, static_cast<short>(percent), running);
    auto worker = std::make_unique<CProgressMessageWorker>(report, m_progressGate);
    m_progressGate.Reset();
    return RunWorker(std::move(worker));
}
CATCH_AS_HRESULT

HRESULT DtmKernel::RunWorker(std::unique_ptr<CWorker> worker) noexcept {
    return m_workers.RunWorker(std::move(worker), Setup().container.Get(), this);
}

HRESULT DtmKernel::PostDtmMessage(DtmThreadMessage id, const VARIANT& param) noexcept {
    return m_threadManager.PostDtmMessage(id, param);
}

HRESULT DtmKernel::FetchCyclicUpdateList(const std::wstring& controlKey) noexcept try {
    const auto control = Require<IqvFdtActiveXInfo>(Functions().GetOpenControl(controlKey), E_FAIL);
    CFdtVariant list;
    RETURN_IF_FAILED(control->GetInfo(CFdtVariant(ULONG{AXINFO_UPDATE_LIST}), list.Receive()));
    m_cyclicLists.SetCyclicUpdateList(controlKey, UnpackParamUpdateInfoList(list));
    return S_OK;
}
CATCH_AS_HRESULT

HRESULT DtmKernel::LockDataSet(bool counted) noexcept {
    return Attempt([&] { return m_lock.Lock(counted); });
}

HRESULT DtmKernel::ReleaseDataSetLock() noexcept {
    return Attempt([&] { return m_lock.Release(); });
}

HRESULT DtmKernel::UnlockDataSet() noexcept {
    return Attempt([&] { return m_lock.UnlockIfDue(); });
}

void DtmKernel::WaitForStableState() noexcept {
    WaitWithMessagePump(m_stableState.Handle(), kStableStateWaitMs);
}

HRESULT DtmKernel::RequestConnection() {
    const Event requested;
    RETURN_IF_FAILED(PostDtmMessage(GO_ONLINE, AsJobParameter(requested)));
    WaitWithMessagePump(requested.Handle(), kConnectRequestWaitMs);
    return S_OK;
}

void DtmKernel::ForgetDeviceVerification() {
    VARIANT_BOOL ok = VARIANT_FALSE;
    Require<IqvFdtDeviceVerification>(ControllingUnknown())
        ->SetVerificationSetting(CFdtVariant(VerificationStatus::NotVerified), &ok);
    VerificationEnded().Reset();
}
