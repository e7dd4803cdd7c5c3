#include "dtm/VK_FF.h"

#include <commctrl.h>

#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "interfaces/VK_6930_FF.h"
#include "parameters/PositionerLists.h"
#include "platform/Debugger.h"
#include "platform/Wait.h"

namespace {

constexpr DWORD kPeriodicUpdateMs = 5000;
constexpr DWORD kTransferRetryMs = 10;

// Keeps traffic on the connection while nothing else does. Offline, its reads do nothing.
class CPeriodicUpdateWorker final : public CWorker {
public:
    explicit CPeriodicUpdateWorker(Event stop) noexcept : m_stop(std::move(stop)) {}

    void Execute(const DtmLink& link) override {
        const auto parameters = link.RequireDtm<IqvFdtParameterHandler4>();
        while (!WaitWithMessagePump(m_stop.Handle(), kPeriodicUpdateMs)) {
            VARIANT_BOOL read = VARIANT_FALSE;
            parameters->ReadDeviceParameterSync(CFdtVariant(par::Heartbeat), &read);
        }
    }

private:
    Event m_stop;
};

const wchar_t* DebuggerNameOf(DtmState state) noexcept {
    constexpr const wchar_t* kNames[] = {L"dsCOMMUNICATIONSET", L"dsGOINGONLINE", L"dsGOINGOFFLINE", L"dsONLINE"};
    return dsCOMMUNICATIONSET <= state && state <= dsONLINE ? kNames[state - dsCOMMUNICATIONSET]
                                                            : L"State before dsCOMMUNICATIONSET";
}

}  // namespace

C_VK_FF::C_VK_FF() {
    AddSupportedProtocol(std::make_unique<CqvFDT_FFH1ProtocolImpl>(), CLSID_MyConnection);
}

HRESULT C_VK_FF::FinalConstruct() {
    Setup().languageId = kDefaultLanguageId;
    RETURN_IF_FAILED(Announce(AXN_SET_LANGUAGE, kDefaultLanguageId));
    InitParameters();
    EnterState(dsCREATED);

    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&classes);

    // Without its files the DTM speaks its built-in English.
    VARIANT_BOOL loaded = VARIANT_FALSE;
    LoadTranslationFiles(&loaded);
    InitDeviceVerificationLists(*this);
    return S_OK;
}

void C_VK_FF::EnterState(DtmState state) noexcept {
    const auto self = KeepAlive();
    const bool leavesOnline = State() == dsONLINE && state != dsONLINE;
    // A frame may take the channel of an offline DTM away unannounced, and the worker would hold the DTM for ever.
    if (state < dsCOMMUNICATIONSET) StopPeriodicUpdate();
    DtmKernel::EnterState(state);
    if (leavesOnline) OfferFunctionsOfState();
}

HRESULT C_VK_FF::OnStateReachedEvent(DtmEvent event) {
    if (event == DTMEVT_REACHED_ONLINE) OfferFunctionsOfState();
    return DtmEventDispatcher::OnStateReachedEvent(event);
}

// The pages work on the device, and an import works on the data set alone.
void C_VK_FF::OfferFunctionsOfState() noexcept {
    UpdateFunctionStatus(fnIMPORT_EXPORT, State() == dsONLINE ? 0 : fsENABLED);
    UpdateFunctionStatus(fnDEVICE, State() == dsONLINE ? fsENABLED : 0);
}

STDMETHODIMP C_VK_FF::StartPeriodicUpdate() noexcept try {
    if (!m_releasingCommunication) RunPeriodicUpdate();
    SetFirstConnected();
    return S_OK;
}
CATCH_AS_HRESULT

void C_VK_FF::RunPeriodicUpdate() {
    if (m_periodicUpdateStop) return;
    DebuggerLine(L"4        StartPeriodicUpdate");
    RunWorker(std::make_unique<CPeriodicUpdateWorker>(m_periodicUpdateStop.emplace()));
}

void C_VK_FF::StopPeriodicUpdate() noexcept {
    if (const auto stop = std::exchange(m_periodicUpdateStop, std::nullopt)) stop->Set();
}

STDMETHODIMP C_VK_FF::PrepareToReleaseCommunication(VARIANT_BOOL* ok) noexcept try {
    const auto self = KeepAlive();
    // The device can accept a connection while the release waits for a stable state.
    const ScopedValue releasing(m_releasingCommunication, true);

    DebuggerLine(L"7        Stop Periodic Update START");
    const bool wasRunning = m_periodicUpdateStop.has_value();
    StopPeriodicUpdate();
    Sleep(kPeriodicUpdateMs);
    DebuggerLine(L"8        Stop Periodic Update STOP");
    const HRESULT released = DtmLifeCycle::PrepareToReleaseCommunication(ok);
    // A refused release keeps the communication, and with it the traffic that holds the connection open.
    if (released != S_OK && (wasRunning || State() == dsONLINE)) Attempt([&] { RunPeriodicUpdate(); });
    return released;
}
CATCH_AS_HRESULT

// While the state is unsettled the worker thread is sent round again, and the pause paces its rounds.
STDMETHODIMP C_VK_FF::CanStartOnlineOp(ULONG operation, VARIANT_BOOL* canStart) noexcept try {
    RETURN_IF_NULL(canStart, E_INVALIDARG);
    *canStart = VARIANT_FALSE;
    DebuggerLine(L"3        CanStartOnlineOp");
    Sleep(kTransferRetryMs);
    DebuggerLine(FormatBSTR(L"3        %s", DebuggerNameOf(State())));
    if (IsCancelFlagSet()) DebuggerLine(L"3        This is CANCEL");

    const bool start = IsCancelFlagSet() || !InState(dsGOINGONLINE, dsGOINGOFFLINE);
    DebuggerLine(start ? L"3        We are Online" : L"3        Not Online, Check Again");
    if (!start) PostDtmMessage(CHECK_UPDOWNLOAD_AGAIN, CFdtVariant(operation));
    *canStart = ToVariantBool(start);
    return S_OK;
}
CATCH_AS_HRESULT
