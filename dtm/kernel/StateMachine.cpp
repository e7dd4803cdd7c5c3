// A change of the DTM's state, and who hears of it in which order.

#include <optional>

#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "dtm/kernel/DtmKernel.h"
#include "dtm/thread/Completion.h"
#include "platform/Wait.h"

namespace {

constexpr DWORD kStateDocumentWaitMs = 10000;
// Runs out when the frame has the earlier document, and has caused this change from inside that call.
constexpr DWORD kEarlierDocumentWaitMs = 2000;

constexpr wchar_t kStateDocument[] =
    L"<?xml version=\"1.0\"?>\n"
    L"<FDT xmlns=\"x-schema:DTMStateSchema.xml\" xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\n"
    L"<DtmStateTransition><PreviousState fdt:dtmStateMachine=\"%s\" />\n"
    L"<CurrentState fdt:dtmStateMachine=\"%s\" />\n"
    L" </DtmStateTransition>\n"
    L"</FDT>";

// Null for a state that the frame does not hear of.
const wchar_t* DocumentNameOf(DtmState state) noexcept {
    constexpr const wchar_t* kNames[] = {L"communicationSet", L"goingOnline", L"goingOffline", L"online"};
    return dsCOMMUNICATIONSET <= state && state <= dsONLINE ? kNames[state - dsCOMMUNICATIONSET] : nullptr;
}

std::optional<DtmEvent> ReachedEventOf(DtmState state) noexcept {
    constexpr std::pair<DtmState, DtmEvent> kEvents[] = {
        {dsPREPARED_TO_DELETE, DTMEVT_REACHED_PREPARED_TO_DELETE},
        {dsINITIALIZED, DTMEVT_REACHED_INITIALIZED},
        {dsCONFIGURED, DTMEVT_REACHED_CONFIGURED},
        {dsCOMMUNICATIONSET, DTMEVT_REACHED_COMMUNICATION_SET},
        {dsONLINE, DTMEVT_REACHED_ONLINE},
    };
    for (const auto& [reached, event] : kEvents)
        if (reached == state) return event;
    return std::nullopt;
}

// Each document has a thread of its own, so it would overtake the one before it if it did not wait for that.
class COnStateChangedWorker final : public CWorker {
public:
    COnStateChangedWorker(std::wstring document, Event earlierDelivered, const Event& delivered)
        : m_document(std::move(document)),
          m_earlierDelivered(std::move(earlierDelivered)),
          m_delivered(delivered.Handle()) {}

    void Execute(const DtmLink& link) override {
        WaitWithMessagePump(m_earlierDelivered.Handle(), kEarlierDocumentWaitMs);
        link.SendStateDocument(m_document);
    }

private:
    std::wstring m_document;
    Event m_earlierDelivered;
    Completion m_delivered;
};

class CStateReachedWorker final : public CWorker {
public:
    CStateReachedWorker(DtmEvent event, DtmState previous) noexcept : m_event(event), m_previous(previous) {}

    void Execute(const DtmLink& link) override { link.FireDtmEvent(m_event, CFdtVariant(m_previous)); }

private:
    DtmEvent m_event;
    DtmState m_previous;
};

}  // namespace

STDMETHODIMP DtmKernel::GetDtmState(long* state) noexcept {
    RETURN_IF_NULL(state, E_INVALIDARG);
    *state = m_eDtmState;
    return S_OK;
}

STDMETHODIMP DtmKernel::SetDtmState(long state) noexcept {
    EnterState(static_cast<DtmState>(state));
    return S_OK;
}

// Every notification can let the next change in, such as the loss of the link that has just come up. So the state is
// stored before the first of them, and the frame is served from a queue that keeps the changes in their order.
void DtmKernel::EnterState(DtmState state) noexcept {
    const auto self = KeepAlive();
    const Transition transition{std::exchange(m_eDtmState, state), state};
    SetStableStateEvent();
    Attempt([&] { m_unreportedTransitions.push_back(transition); });

    Attempt([&] { PrepareForState(transition); });
    Attempt([&] { NotifyControlsOfState(); });
    // The controls lock for the lost link before the data set decides what may be edited, so that no edit is lost for
    // the link alone.
    if (transition.Leaves(dsONLINE)) Attempt([&] { ParameterHandler().DtmStateChanged(); });
    Attempt([&] { NotifyFrameOfState(); });
    Attempt([&] { StartStateReachedWorker(transition); });
}

void DtmKernel::SetStableStateEvent() noexcept {
    if (m_eDtmState == dsCOMMUNICATIONSET || m_eDtmState == dsONLINE)
        m_stableState.Set();
    else if (InState(dsGOINGONLINE, dsGOINGOFFLINE))
        m_stableState.Reset();
}

void DtmKernel::PrepareForState(Transition transition) {
    if (transition.to == dsCONFIGURED && transition.from < dsCONFIGURED) {
        if (Setup().loadedFromStorage) Announce(AXN_DATASET_LOADED);
        PostDtmMessage(FUNCTIONS_CHANGED);
    } else if (transition.to == dsCOMMUNICATIONSET && transition.from == dsCONFIGURED) {
        ParameterHandler().ClearDeviceValues();
    }

    if (transition.Enters(dsONLINE))
        m_threadManager.StartCyclicTimer();
    else if (transition.Leaves(dsONLINE))
        m_threadManager.StopCyclicTimer();
    // What may be edited online is worked out before the controls open for it.
    if (transition.Enters(dsONLINE)) ParameterHandler().DtmStateChanged();
}

void DtmKernel::NotifyControlsOfState() {
    Functions().NotifyStateChanged(m_eDtmState);
}

void DtmKernel::NotifyFrameOfState() {
    while (!m_unreportedTransitions.empty()) {
        const Transition transition = m_unreportedTransitions.front();
        m_unreportedTransitions.pop_front();
        if (Setup().fdt121 && Frame<IFrameStateEvents>())
            NotifyStateTransition(transition);
        else if (transition.Enters(dsONLINE) || transition.Leaves(dsONLINE))
            PostDtmMessage(ONLINE_STATE_CHANGED, CFdtVariant(ULONG{transition.to == dsONLINE}));
    }
}

void DtmKernel::NotifyStateTransition(Transition transition) {
    const wchar_t* previous = DocumentNameOf(transition.from);
    const wchar_t* current = DocumentNameOf(transition.to);
    if (!previous || !current || transition.from == transition.to) return;

    const Event delivered;
    RunWorker(std::make_unique<COnStateChangedWorker>(FormatBSTR(kStateDocument, previous, current),
                                                      std::exchange(m_lastDocumentDelivered, delivered), delivered));
    WaitWithMessagePump(delivered.Handle(), kStateDocumentWaitMs);
}

void DtmKernel::StartStateReachedWorker(Transition transition) {
    if (transition.to == dsINITIALIZED) m_traces.FlushTraceQueue();
    if (const auto event = ReachedEventOf(transition.to))
        RunWorker(std::make_unique<CStateReachedWorker>(*event, transition.from));
}
