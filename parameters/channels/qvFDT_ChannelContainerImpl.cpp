#include "parameters/channels/qvFDT_ChannelContainerImpl.h"

#include <ocidl.h>

#include "interfaces/DtmCore.h"
#include "interfaces/Notifications.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Com.h"
#include "support/DtmStateOf.h"
#include "support/StreamRecords.h"

namespace {

constexpr ULONG kProbeEvent = 9986;

}  // namespace

// The collection is no channel, and an entry that names it fails; but making one runs none but our own code.
std::vector<CLSID> CqvFDT_ChannelContainerImpl::ChannelClasses() const {
    return {CLSID_MinimalChannel, CLSID_ChannelCollection};
}

DtmState CqvFDT_ChannelContainerImpl::OwnerState() const {
    return DtmStateOf(Require<IqvFdtBaseDTM>(ControllingUnknown()));
}

std::vector<ChannelEntry> CqvFDT_ChannelContainerImpl::ChannelEntries() const {
    return m_channels ? m_channels->Entries() : std::vector<ChannelEntry>();
}

std::optional<ChannelEntry> CqvFDT_ChannelContainerImpl::FindChannel(const std::wstring& name) const {
    return m_channels ? m_channels->Find(name) : std::nullopt;
}

std::shared_ptr<ChannelSet> CqvFDT_ChannelContainerImpl::RequireChannels(HRESULT missing) const {
    if (!m_channels) Throw(missing);
    return m_channels;
}

void CqvFDT_ChannelContainerImpl::RegisterChannel(const ChannelEntry& entry) {
    const auto channel = entry.Offers<IqvFdtChannel>();
    if (!channel) return;
    const auto dtm = Require<IqvFdtBaseDTM>(ControllingUnknown());
    ThrowIfFailed(channel->SetDtm(ControllingUnknown()));
    if (const auto frame = ChannelFrame()) ThrowIfFailed(channel->SetFrame(frame.Get()));
    ThrowIfFailed(channel->SetName(Bstr(entry.name)));
    long language = 0;
    ThrowIfFailed(dtm->GetLanguageId(&language));
    ThrowIfFailed(channel->Notify(CFdtVariant(AXN_SET_LANGUAGE), CFdtVariant(language)));
}

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannels(IFdtChannelCollection** collection) noexcept try {
    if (collection) *collection = nullptr;
    if (OwnerState() < dsINITIALIZED) return S_FALSE;
    RETURN_IF_NULL(collection, E_POINTER);
    return RequireChannels(E_UNEXPECTED)->Collection()->QueryInterface(IID_PPV_ARGS(collection));
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::QueryChannelsReady(VARIANT_BOOL* ready) noexcept try {
    RETURN_IF_NULL(ready, E_POINTER);
    *ready = VARIANT_FALSE;
    for (const ChannelEntry& entry : ChannelEntries()) {
        VARIANT_BOOL answer = VARIANT_TRUE;
        if (const auto channel = entry.Offers<IqvFdtChannel>()) RETURN_IF_FAILED(channel->IsReady(&answer));
        if (!answer) return E_UNEXPECTED;
    }
    *ready = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::RegisterChannelObjects(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    for (const ChannelEntry& entry : ChannelEntries()) {
        RegisterChannel(entry);
        const std::wstring data = entry.data.value_or(L"");
        const auto module = entry.Offers<IqvFdtChannelModule>();
        if (module && (!data.empty() || entry.value != 0))
            RETURN_IF_FAILED(module->SetData(Bstr(data), CFdtVariant(entry.value)));
    }
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

// Fails only when there are channels to check and none of them passes.
STDMETHODIMP CqvFDT_ChannelContainerImpl::ProbeChannelCollection() noexcept try {
    if (OwnerState() < dsINITIALIZED) return E_UNEXPECTED;
    bool anyChecked = false;
    bool anyPassed = false;
    for (const ChannelEntry& entry : RequireChannels(E_UNEXPECTED)->Entries()) {
        const auto channel = entry.Offers<IqvFdtChannel>();
        if (!channel) continue;
        anyChecked = true;
        if (FAILED(channel->Check())) continue;
        anyPassed = true;
        channel->Notify2(CFdtVariant(kProbeEvent), CFdtVariant());
    }
    return anyPassed || !anyChecked ? S_OK : E_FAIL;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::ReleaseChannelsIfReady(VARIANT_BOOL* released) noexcept {
    RETURN_IF_FAILED(QueryChannelsReady(released));
    m_channels.reset();
    return S_OK;
}

STDMETHODIMP CqvFDT_ChannelContainerImpl::BroadcastEvent(VARIANT id, VARIANT value) noexcept try {
    for (const ChannelEntry& entry : ChannelEntries())
        if (const auto channel = entry.Offers<IqvFdtChannel>()) channel->Notify(id, value);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannelCollection(IUnknown* key, IUnknown** channel) noexcept try {
    if (!key || !channel) return E_POINTER;
    *channel = nullptr;
    RETURN_IF_FAILED(RequireChannels(E_UNEXPECTED)->Collection()->Item(CFdtVariant(key), channel));
    return *channel ? S_OK : E_FAIL;
}
CATCH_AS_HRESULT

// Channels that are left from an earlier data set stay, as new objects without their data.
STDMETHODIMP CqvFDT_ChannelContainerImpl::CreateChannelCollection(VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    const auto channels = std::make_shared<ChannelSet>(ChannelClasses());
    for (const ChannelEntry& earlier : ChannelEntries()) {
        const ChannelEntry entry = channels->Add(earlier);
        if (entry.IsMinimal())
            channels->Attach(entry.name, entry.minimal, ControllingUnknown());
        else if (const auto persist = entry.Offers<IPersistStreamInit>())
            RETURN_IF_FAILED(persist->InitNew());
    }
    m_channels = channels;
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::LoadChannels(IUnknown* stream, VARIANT_BOOL* done) noexcept try {
    RETURN_IF_NULL(done, E_POINTER);
    *done = VARIANT_FALSE;
    m_channels = ChannelSet::Read(Require<IStream>(stream, E_FAIL).Get(), ControllingUnknown(), ChannelClasses());
    *done = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::SaveChannels(IUnknown* stream, VARIANT_BOOL* done) noexcept try {
    RETURN_IF_NULL(done, E_POINTER);
    *done = VARIANT_FALSE;
    ChannelSet::Write(Require<IStream>(stream, E_FAIL).Get(), ChannelEntries(), /*clearDirty=*/true);
    *done = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannelsSize(ULONG* size) noexcept try {
    RETURN_IF_NULL(size, E_POINTER);
    const auto stream = CreateMemoryStream();
    ChannelSet::Write(stream.Get(), ChannelEntries(), /*clearDirty=*/false);
    *size = static_cast<ULONG>(ContentOf(stream.Get()).size());
    return S_OK;
}
CATCH_AS_HRESULT
