#pragma once

#include <string>
#include <vector>

#include "interfaces/ChannelObjects.h"
#include "interfaces/Fdt.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"

// Holds a DTM's channel objects by name, in the order in which they came, and shows them to the frame.
class ChannelCollectionObject : public ComObject,
                                public Dual<IFdtChannelCollection>,
                                public Dual<IqvFdtChannelCollection> {
public:
    using Interfaces =
        InterfaceTable<IFdtChannelCollection, IqvFdtChannelCollection, Via<IDispatch, IFdtChannelCollection>>;

    // IFdtChannelCollection
    STDMETHODIMP get_Item(VARIANT* index, IFdtChannel** channel) noexcept override;
    STDMETHODIMP get_Count(long* count) noexcept override;
    STDMETHODIMP get_NewEnum(IUnknown** enumerator) noexcept override;

    // IqvFdtChannelCollection
    STDMETHODIMP Item(VARIANT key, IUnknown** channel) noexcept override;
    STDMETHODIMP Add(IUnknown* channel, VARIANT name) noexcept override;
    STDMETHODIMP Remove(VARIANT name) noexcept override;

private:
    struct Member {
        std::wstring name;
        ComPtr<IFdtChannel> channel;
    };

    std::vector<Member>::const_iterator Find(const VARIANT& key) const;

    std::vector<Member> m_members;
};
