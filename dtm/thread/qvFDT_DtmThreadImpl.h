#pragma once

#include <deque>

#include "dtm/thread/Completion.h"
#include "dtm/thread/DtmLink.h"
#include "dtm/thread/DtmThreadMessage.h"
#include "dtm/thread/JobQueue.h"
#include "dtm/thread/TimerImpl.h"
#include "dtm/thread/UpdateCycles.h"
#include "interfaces/Communication.h"
#include "platform/Com.h"

// The object in the worker thread's apartment. It takes the DTM's messages and carries them out in their order.
class CqvFDT_DtmThreadImpl : public virtual ComObject,
                             public Dual<IqvFdtDtmThread>,
                             public Dual<IqvFDTGenericCommServiceEvents> {
public:
    using Interfaces = InterfaceTable<IqvFdtDtmThread, IqvFDTGenericCommServiceEvents>;

    // IqvFdtDtmThread
    STDMETHODIMP PostDtmMessage(VARIANT messageId, VARIANT param, VARIANT* result) noexcept override;
    STDMETHODIMP Run() noexcept override;
    STDMETHODIMP SetUpdatePeriod(VARIANT periodMs) noexcept override;

    // IqvFDTGenericCommServiceEvents
    STDMETHODIMP OnGenericResponse(BSTR requestId, VARIANT parameter, VARIANT result) noexcept override;

protected:
    // The derived class sees every message first, on arrival and again at its turn. True consumes the message.
    virtual bool FilterDtmMessage(DtmThreadMessage id, const VARIANT& param) = 0;
    virtual bool HandleUserThreadMessage(DtmThreadMessage id) = 0;

    void QueueDtmMessage(DtmThreadMessage id, CFdtVariant param = {}, Completion completion = {});
    const DtmLink& Link() const noexcept { return m_link; }

private:
    struct SDtmMessageBlock {
        DtmThreadMessage id;
        CFdtVariant param;
        Completion completion;
    };

    // On arrival, while the sender waits.
    HRESULT Accept(DtmThreadMessage id, const VARIANT& param);
    void ChangeCyclicList(DtmThreadMessage id, const VARIANT& packedEntry);
    void AcceptGoOnline(const VARIANT& event);
    void AcceptGoOffline();
    void QueueInState(DtmState passing, DtmState previous, DtmThreadMessage id, Completion completion = {});

    // From the loop.
    bool Work() noexcept;
    void DispatchDtmMessage(DtmThreadMessage id, const CFdtVariant& param);
    void AttachDtm(const VARIANT& dtm);
    void GoOnline();
    void GoOffline();
    void AbandonCyclicReads() noexcept;
    void ReportChangedFunctions();
    void ReportReleasedCommunication();

    DtmLink m_link;
    // Not the thread's message queue, from which COM may drop messages while it waits for a call to return.
    std::deque<SDtmMessageBlock> m_messages;
    JobQueue m_jobQueue{m_link};
    UpdateCycles m_cycles{m_link};
    CTimerImpl m_timer;
    std::wstring m_bsLastFunctions;
};
