#pragma once

#include "dtm/DtmContext.h"
#include "interfaces/DtmServices.h"
#include "platform/Dual.h"

// Reads and writes single values of the device for the frame. A request that is accepted goes round through the worker
// thread, which has it executed here in its turn, and is always answered.
class CqvFDT_DeviceDataAccessImpl : public virtual DtmContext,
                                    public Dual<IDtmSingleDeviceDataAccess>,
                                    public Dual<IqvSdaHandler> {
public:
    using Interfaces = InterfaceTable<IDtmSingleDeviceDataAccess, IqvSdaHandler>;

    // IDtmSingleDeviceDataAccess
    STDMETHODIMP CancelRequest(BSTR invokeId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ItemListRequest(BSTR invokeId) noexcept override;
    STDMETHODIMP ReadRequest(BSTR invokeId, BSTR itemSelection) noexcept override;
    STDMETHODIMP WriteRequest(BSTR invokeId, BSTR itemList) noexcept override;

    // IqvSdaHandler
    STDMETHODIMP ExecuteItemListRequest(BSTR invokeId) noexcept override;
    STDMETHODIMP ExecuteReadRequest(VARIANT request) noexcept override;
    STDMETHODIMP ExecuteWriteRequest(VARIANT request) noexcept override;
    STDMETHODIMP ExecuteCancelRequest(BSTR invokeId) noexcept override;

protected:
    ~CqvFDT_DeviceDataAccessImpl() = default;
};
