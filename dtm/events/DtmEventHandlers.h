#pragma once

#include "dtm/DtmContext.h"
#include "interfaces/DtmEvents.h"

// DTMEVT_CONTROL_READY: shows the new control the data-set state, and starts its cyclic updates.
HRESULT OnControlReadyEvent(DtmContext& dtm, const VARIANT& controlKey) noexcept;

// DTMEVT_CONTROL_INITIALIZED: without the data-set lock, the controls may not edit.
HRESULT OnEvent4(DtmContext& dtm) noexcept;

// DTMEVT_SUBSCRIBE and DTMEVT_UNSUBSCRIBE. E_FAIL when none of the parameter's protocols accepts.
HRESULT OnSubscriptionEvent(DtmContext& dtm, const VARIANT& parameterId, DtmEvent event) noexcept;

// Whether the communication may be released. When child DTMs are connected through the channels, it asks the user and
// then waits, pumping messages, for the connections to end.
bool CheckChildConnections(DtmContext& dtm) noexcept;
