#pragma once

#include "dtm/online/OnlineOperations.h"
#include "interfaces/DtmEvents.h"

// Takes the numbered events of the DTM's parts and controls to their handlers.
class DtmEventDispatcher : public OnlineOperations, public Dual<IqvFdtDtmEvents> {
public:
    using Interfaces = InterfaceTable<IqvFdtDtmEvents, OnlineOperations::Interfaces>;

    // S_FALSE for an id without a handler.
    STDMETHODIMP OnDtmEvent(VARIANT eventId, VARIANT data) noexcept override;

protected:
    ~DtmEventDispatcher() = default;

    // One of the DTMEVT_REACHED_ ids. It comes through a worker, so the DTM may have left that state again.
    virtual HRESULT OnStateReachedEvent(DtmEvent event);

private:
    HRESULT Dispatch(DtmEvent event, const VARIANT& data);
    HRESULT OnProgressEvent(const VARIANT& packedReport);
    HRESULT OnProgressArrayEvent(const VARIANT& report);
    HRESULT OnTransferEvent(DtmEvent event, const VARIANT& invokeId);
};
