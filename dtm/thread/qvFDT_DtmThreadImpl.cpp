// The loop, and what happens to a message on arrival.

#include "dtm/thread/qvFDT_DtmThreadImpl.h"

#include "interfaces/DtmServices.h"
#include "support/VariantArrays.h"
#include "support/VariantConversion.h"

namespace {

Completion CompletionOf(const VARIANT& eventHandle) {
    return Completion(ULongToHandle(VariantToULong(eventHandle)));
}

// These need no check on arrival.
bool IsPlainJob(DtmThreadMessage id) noexcept {
    return (FUNCTIONS_CHANGED <= id && id <= APPLICATION_CLOSED) || (SDA_ITEM_LIST <= id && id <= SDA_WRITE) ||
           (STATE_REACHED_EVENT <= id && id <= STATE_DOCUMENT);
}

}  // namespace

STDMETHODIMP CqvFDT_DtmThreadImpl::Run() noexcept {
    for (bool quitting = false;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            quitting |= message.message == WM_QUIT;
            DispatchMessageW(&message);
        }
        if (quitting && m_messages.empty()) return S_OK;
        // Work arrives only through calls, and those are dispatched above.
        if (!Work())
            MsgWaitForMultipleObjectsEx(0, nullptr, m_timer.TimeToNextTick(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

bool CqvFDT_DtmThreadImpl::Work() noexcept {
    if (const auto elapsedMs = m_timer.TakeTick()) {
        Attempt([&] {
            for (const auto& listName : m_cycles.OnTimer(*elapsedMs)) m_jobQueue.EnqueueCyclicUpdate(listName);
        });
    }

    const bool hadMessage = !m_messages.empty();
    if (hadMessage) {
        const SDtmMessageBlock message = std::move(m_messages.front());
        m_messages.pop_front();
        Attempt([&] { DispatchDtmMessage(message.id, message.param); });
    }
    return m_jobQueue.ProcessNextJob() || hadMessage;
}

STDMETHODIMP CqvFDT_DtmThreadImpl::SetUpdatePeriod(VARIANT periodMs) noexcept try {
    const ULONG period = VariantToULong(periodMs);
    m_timer.SetTimer(period);
    // The timer stops whenever the DTM is no longer online, also when the link was lost.
    if (period == 0) AbandonCyclicReads();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_DtmThreadImpl::OnGenericResponse(BSTR, VARIANT, VARIANT) noexcept {
    m_jobQueue.SignalJobDone();
    return S_OK;
}

STDMETHODIMP CqvFDT_DtmThreadImpl::PostDtmMessage(VARIANT messageId, VARIANT param, VARIANT*) noexcept try {
    const auto id = static_cast<DtmThreadMessage>(VariantToULong(messageId));
    return FilterDtmMessage(id, param) ? S_OK : Accept(id, param);
}
CATCH_AS_HRESULT

void CqvFDT_DtmThreadImpl::QueueDtmMessage(DtmThreadMessage id, CFdtVariant param, Completion completion) {
    m_messages.push_back({id, std::move(param), std::move(completion)});
}

HRESULT CqvFDT_DtmThreadImpl::Accept(DtmThreadMessage id, const VARIANT& param) {
    switch (id) {
        case ATTACH_DTM:
        case ATTACH_FRAME: QueueDtmMessage(id, VariantToUnknown(param).Get()); break;
        case ATTACH_DTM_SYNC:
        case ATTACH_FRAME_SYNC:
            if (param.vt != kVariantArray) return E_FAIL;
            QueueDtmMessage(id, GetVariantArrayElement(param, 1), CompletionOf(GetVariantArrayElement(param, 0)));
            break;
        case UPLOAD:
        case DOWNLOAD:
            m_jobQueue.AcceptTransfer(id, param);
            QueueDtmMessage(id);
            break;
        case CANCEL_UPDOWNLOAD: m_jobQueue.CancelTransfer(VariantToBSTR(param)); break;
        case ADD_CYCLIC_PARAMETER:
        case REMOVE_CYCLIC_PARAMETER:
        case CHANGE_CYCLIC_PERIOD: ChangeCyclicList(id, param); break;
        case CLEAR_REQUEST_FLAG:
            VariantToULong(param);  // this thread keeps no numbered requests, so there is no flag to clear
            break;
        case GO_ONLINE: AcceptGoOnline(param); break;
        case GO_OFFLINE: AcceptGoOffline(); break;
        case SDA_CANCEL:
            if (const auto handler = m_link.Dtm<IqvSdaHandler>())
                ThrowIfFailed(handler->ExecuteCancelRequest(Bstr(VariantToBSTR(param))));
            break;
        default:
            if (!IsPlainJob(id)) return S_FALSE;
            QueueDtmMessage(id, param);
    }
    return S_OK;
}

void CqvFDT_DtmThreadImpl::ChangeCyclicList(DtmThreadMessage id, const VARIANT& packedEntry) {
    SParamUpdateInfo entry;
    if (!entry.Unpack(packedEntry)) Throw(E_FAIL);
    if (id == ADD_CYCLIC_PARAMETER)
        m_cycles.AddCyclicParameter(entry.parameterId, entry.updatePeriod);
    else if (id == REMOVE_CYCLIC_PARAMETER)
        m_cycles.RemoveCyclicParameter(entry.parameterId);
    else
        m_cycles.ChangeCyclicPeriod(entry.parameterId, entry.updatePeriod);
}

void CqvFDT_DtmThreadImpl::AcceptGoOnline(const VARIANT& event) {
    if (m_link.State() != dsCOMMUNICATIONSET) Throw(E_FAIL);
    QueueInState(dsGOINGONLINE, dsCOMMUNICATIONSET, GO_ONLINE, CompletionOf(event));
}

void CqvFDT_DtmThreadImpl::AcceptGoOffline() {
    const DtmState state = m_link.State();
    if (m_jobQueue.HasPendingTransfer()) Throw(E_FAIL);
    if (state == dsGOINGOFFLINE) return;
    if (state != dsONLINE) Throw(E_FAIL);
    QueueInState(dsGOINGOFFLINE, dsONLINE, GO_OFFLINE);
}

// Only the message leads out of the passing state, so the one is never entered without the other.
void CqvFDT_DtmThreadImpl::QueueInState(DtmState passing, DtmState previous, DtmThreadMessage id,
                                        Completion completion) {
    m_link.SetState(passing);
    ScopeExit undo([&] { m_link.SetState(previous); });
    QueueDtmMessage(id, {}, std::move(completion));
    undo.Dismiss();
}
