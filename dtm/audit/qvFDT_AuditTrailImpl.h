#pragma once

#include "dtm/DtmContext.h"
#include "interfaces/DtmServices.h"
#include "platform/Dual.h"

// Reports to the frame's audit trail. An event outside a transaction that the frame has confirmed is dropped.
class CqvFDT_AuditTrailImpl : public virtual DtmContext, public Dual<IqvFdtAuditTrail> {
public:
    using Interfaces = InterfaceTable<IqvFdtAuditTrail>;

    STDMETHODIMP Transaction(VARIANT_BOOL begin, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP SendEvent(BSTR document) noexcept override;
    STDMETHODIMP DeviceStatusEvent(BSTR descriptor, VARIANT statusFlag, VARIANT index, BSTR enumeratorName,
                                   BSTR enumeratorDescriptor) noexcept override;
    STDMETHODIMP FunctionEvent(BSTR descriptor, BSTR display) noexcept override;
    STDMETHODIMP VariableEvent(BSTR descriptor, BSTR name, BSTR changedFrom, BSTR changedTo) noexcept override;

private:
    bool m_bTransactionOpen = false;
};

// The handler of DTMEVT_AUDIT_TRANSACTION. A frame that declines the transaction is no failure.
HRESULT AuditTrailTransaction(DtmContext& dtm, const VARIANT& begin) noexcept;

// A function event; its outcome is nobody's concern.
void AuditTrailEntry(DtmContext& dtm, const std::wstring& text, const std::wstring& descriptor = {}) noexcept;
