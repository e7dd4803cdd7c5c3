#pragma once

#include <string>

#include "interfaces/ChannelObjects.h"
#include "interfaces/Channels.h"
#include "interfaces/Fdt.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"

// A process channel that is only a name: its DTM answers for it. Without a DTM every call is E_UNEXPECTED.
class MinimalChannelObject : public ComObject, public Dual<IFdtChannel>, public Dual<IqvFdtMinimalChannel> {
public:
    using Interfaces = InterfaceTable<IFdtChannel, IqvFdtMinimalChannel, Via<IDispatch, IFdtChannel>>;

    // IFdtChannel
    STDMETHODIMP GetChannelPath(BSTR* path) noexcept override;
    STDMETHODIMP GetChannelParameters(BSTR parameterPath, BSTR protocolId, BSTR* document) noexcept override;
    STDMETHODIMP SetChannelParameters(BSTR parameterPath, BSTR protocolId, BSTR document,
                                      VARIANT_BOOL* ok) noexcept override;

    // IqvFdtMinimalChannel
    STDMETHODIMP Attach(BSTR name, IUnknown* dtm) noexcept override;

private:
    ComPtr<IqvFdtProcessChannelImpl> Dtm() const { return Require<IqvFdtProcessChannelImpl>(m_dtm, E_UNEXPECTED); }

    std::wstring m_name;
    IUnknown* m_dtm = nullptr;  // not counted: it owns this channel
};
