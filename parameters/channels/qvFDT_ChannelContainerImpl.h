#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/Channels.h"
#include "interfaces/DtmState.h"
#include "interfaces/Fdt.h"
#include "parameters/channels/ChannelSet.h"
#include "platform/ComObject.h"
#include "platform/Dual.h"
#include "support/xml/XmlDocument.h"

// The DTM's process channels: the objects that a frame can reference and hang child DTMs on.
// The owner offers IqvFdtBaseDTM, IqvFdtStorageState and the parameter interfaces, and says who the frame is.
class CqvFDT_ChannelContainerImpl : public virtual ComObject,
                                    public Dual<IDtmChannel>,
                                    public Dual<IqvFdtChannelContainer4>,
                                    public Dual<IqvFdtChannelManagement>,
                                    public Dual<IqvFdtChannelPersist>,
                                    public Dual<IqvFdtProcessChannelImpl> {
public:
    using Interfaces = InterfaceTable<IDtmChannel, IqvFdtChannelContainer4, IqvFdtChannelManagement,
                                      IqvFdtChannelPersist, IqvFdtProcessChannelImpl>;

    // IDtmChannel
    STDMETHODIMP GetChannels(IFdtChannelCollection** collection) noexcept override;

    // IqvFdtChannelContainer4
    STDMETHODIMP QueryChannelsReady(VARIANT_BOOL* ready) noexcept override;
    STDMETHODIMP RegisterChannelObjects(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP ProbeChannelCollection() noexcept override;
    STDMETHODIMP ReleaseChannelsIfReady(VARIANT_BOOL* released) noexcept override;
    STDMETHODIMP BroadcastEvent(VARIANT id, VARIANT value) noexcept override;
    STDMETHODIMP GetChannelCollection(IUnknown* key, IUnknown** channel) noexcept override;
    STDMETHODIMP CreateChannelCollection(VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP LoadChannels(IUnknown* stream, VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP SaveChannels(IUnknown* stream, VARIANT_BOOL* done) noexcept override;
    STDMETHODIMP GetChannelReferencesDocument(BSTR* text) noexcept override;
    STDMETHODIMP GetChannelsSize(ULONG* size) noexcept override;

    // IqvFdtChannelManagement
    STDMETHODIMP AddChannelByName(BSTR name, BSTR classId, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP RemoveChannel(BSTR name, VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetChannelState(BSTR name, VARIANT* state) noexcept override;
    STDMETHODIMP GetChannelTotal(VARIANT* count) noexcept override;

    // IqvFdtChannelPersist
    STDMETHODIMP WriteChannelCollection(BSTR* text) noexcept override;
    STDMETHODIMP ReadChannelCollection(BSTR text) noexcept override;
    STDMETHODIMP SetPersistFlag(VARIANT_BOOL modified) noexcept override;

    // IqvFdtProcessChannelImpl
    STDMETHODIMP GetChannelDocument(BSTR name, BSTR reserved, BSTR protocolId, BSTR* document) noexcept override;
    STDMETHODIMP SetChannelDocument(BSTR name, BSTR reserved, BSTR protocolId, BSTR document,
                                    VARIANT_BOOL* ok) noexcept override;
    STDMETHODIMP GetChannelPath(BSTR name, BSTR* path) noexcept override;
    STDMETHODIMP InitChannels() noexcept override;

    // For a modular device: the references of the channels without a module, and the topology of the others.
    struct ChannelReferences {
        std::wstring references;
        std::wstring topology;
    };
    ChannelReferences GetChannelReferences() const;

    // Minimal process channels for an input or output variable, and for the parameters of the process-data mapping.
    void BuildChannelName(ULONG parameterId);
    void MapProcessDataChannels();

protected:
    // The container given in IDtm::Environment; null before that.
    virtual ComPtr<IUnknown> ChannelFrame() const = 0;

    // The classes of which channel objects may be made: those that the DTM offers itself, by default the channel
    // classes that ship with it.
    virtual std::vector<CLSID> ChannelClasses() const;

    // Channels are made from parameters only for a protocol that the DTM can build them for. The positioner has none.
    virtual bool HasProtocolBuilder(const std::wstring& /*protocolId*/) const { return false; }

private:
    enum ChannelState : ULONG { kNoChannel = 0, kExists = 1, kHasChildren = 2 };

    DtmState OwnerState() const;
    std::vector<ChannelEntry> ChannelEntries() const;
    std::optional<ChannelEntry> FindChannel(const std::wstring& name) const;
    // A share, because a call into a channel object may drop the set.
    std::shared_ptr<ChannelSet> RequireChannels(HRESULT missing) const;
    std::wstring OwnerSystemTag() const;
    std::wstring ChannelPath(const std::wstring& name) const;
    ULONG StateOfChannel(const std::wstring& name) const;

    // Both are false for a refusal, and leave the marking to the caller.
    bool AddChannel(const std::wstring& name, const std::wstring& classId);
    bool RemoveUnusedChannel(const std::wstring& name);
    void RegisterChannel(const ChannelEntry& entry);
    void MarkChannelsModified();

    // Both are empty when the parameter does not exist.
    CFdtVariant ChannelParameterInfo(ULONG parameterId, ULONG mask) const;
    std::wstring ChannelParameterText(ULONG parameterId, ULONG mask) const;
    // Null for a parameter that cannot have a channel. Without force, only an input or output variable can.
    XmlDocument GetChannelAddress(ULONG parameterId, bool force) const;
    void EnsureChannel(ULONG parameterId, const std::wstring& name, const XmlDocument& address, CFdtVariant index);

    bool m_channelsModified = false;
    std::shared_ptr<ChannelSet> m_channels;
};
