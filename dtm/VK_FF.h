#pragma once

#include <optional>

#include "communication/client/qvFDT_GenericCommClientImpl.h"
#include "dtm/audit/qvFDT_AuditTrailImpl.h"
#include "dtm/functions/qvFDT_FunctionContainerImpl.h"
#include "dtm/qvFDT_BaseDTMImpl.h"
#include "dtm/translation/qvFDT_DtmTranslationImpl.h"
#include "parameters/PositionerParameterHandler.h"
#include "parameters/channels/qvFDT_ChannelContainerImpl.h"
#include "parameters/qvFDT_ParameterListImpl.h"

// The DTM of the positioner: the object that a frame creates for each device.
class C_VK_FF : public CqvFDT_ChannelContainerImpl,
                public CqvFDT_GenericCommClientImpl,
                public CqvFDT_ParameterListImpl,
                public PositionerParameterHandler,
                public CqvFDT_BaseDTMImpl,
                public CqvFDT_AuditTrailImpl,
                public CqvFDT_FunctionContainerImpl,
                public CqvFDT_DtmTranslationImpl,
                public Dual<I_VK_FF> {
public:
    using Interfaces = InterfaceTable<I_VK_FF, Via<IDispatch, I_VK_FF>, CqvFDT_BaseDTMImpl::Interfaces,
                                      PositionerParameterHandler::Interfaces, CqvFDT_ParameterListImpl::Interfaces,
                                      CqvFDT_GenericCommClientImpl::Interfaces, CqvFDT_ChannelContainerImpl::Interfaces,
                                      CqvFDT_AuditTrailImpl::Interfaces, CqvFDT_FunctionContainerImpl::Interfaces,
                                      CqvFDT_DtmTranslationImpl::Interfaces>;

    // I_VK_FF
    STDMETHODIMP StartPeriodicUpdate() noexcept override;
    STDMETHODIMP CanStartOnlineOp(ULONG operation, VARIANT_BOOL* canStart) noexcept override;

    // IDtm. Takes five seconds at the least.
    STDMETHODIMP PrepareToReleaseCommunication(VARIANT_BOOL* ok) noexcept override;

    // DtmContext
    void EnterState(DtmState state) noexcept override;
    CqvFDT_ParameterHandlerImpl& ParameterHandler() noexcept override { return *this; }

protected:
    C_VK_FF();
    ~C_VK_FF() = default;

private:
    HRESULT FinalConstruct() override;
    HRESULT OnStateReachedEvent(DtmEvent event) override;

    // What the parts ask of each other.
    CqvFDT_FunctionContainerImpl& Functions() noexcept override { return *this; }
    HRESULT BuildAddressTable() override { return BuildParameterAddressTable(); }
    const Event& VerificationEnded() const noexcept override { return VerificationEvent(); }
    ComPtr<IUnknown> ChannelFrame() const override { return Setup().container; }

    void OfferFunctionsOfState() noexcept;
    // At most one runs.
    void RunPeriodicUpdate();
    void StopPeriodicUpdate() noexcept;

    std::optional<Event> m_periodicUpdateStop;  // there while the periodic update runs
    bool m_releasingCommunication = false;
};
