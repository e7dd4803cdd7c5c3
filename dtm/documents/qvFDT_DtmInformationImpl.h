#pragma once

#include "dtm/DtmContext.h"
#include "platform/Dual.h"

// Tells a frame what the DTM is, and how to recognise its devices in a scan.
class CqvFDT_DtmInformationImpl : public virtual DtmContext,
                                  public Dual<IDtmInformation>,
                                  public Dual<IDtmInformation2> {
public:
    using Interfaces = InterfaceTable<IDtmInformation, IDtmInformation2>;

    STDMETHODIMP GetInformation(BSTR* dtmInfo) noexcept override;
    STDMETHODIMP GetDeviceIdentificationInformation(BSTR deviceType, BSTR busProtocolId,
                                                    BSTR* identification) noexcept override;
};
