// Channels come and go: on request, and by the purge of minimal ones.

#include "interfaces/DtmCore.h"
#include "interfaces/DtmServices.h"
#include "parameters/channels/qvFDT_ChannelContainerImpl.h"
#include "platform/Com.h"
#include "support/xml/XmlQuery.h"

std::wstring CqvFDT_ChannelContainerImpl::OwnerSystemTag() const {
    Bstr tag;
    ThrowIfFailed(Require<IqvFdtBaseDTM>(ControllingUnknown())->GetSystemTag(tag.Receive()));
    return tag.Text();
}

std::wstring CqvFDT_ChannelContainerImpl::ChannelPath(const std::wstring& name) const {
    return OwnerSystemTag() + L"/" + name;
}

ULONG CqvFDT_ChannelContainerImpl::StateOfChannel(const std::wstring& name) const {
    if (!FindChannel(name)) return kNoChannel;
    Bstr answer;
    ThrowIfFailed(Require<IFdtTopology>(ChannelFrame(), E_POINTER)
                      ->GetChildNodes(Bstr(OwnerSystemTag()), Bstr(ChannelPath(name)), answer.Receive()));
    const XmlDocument children = LoadXmlString(answer.Text());
    if (!children) Throw(E_FAIL);
    return XmlNodeExists(children, L"FDT/DtmChildList/DtmSystemTagList/*") ? kExists | kHasChildren : kExists;
}

bool CqvFDT_ChannelContainerImpl::AddChannel(const std::wstring& name, const std::wstring& classId) {
    if (StateOfChannel(name) != kNoChannel) return false;
    const ChannelEntry wanted{.name = name, .classId = ParseClassId(classId)};
    const DtmState state = OwnerState();
    if (state <= dsCREATED) Throw(E_FAIL);
    if (state >= dsINITIALIZED && wanted.IsMinimal()) Throw(E_UNEXPECTED);

    const auto channels = RequireChannels(E_FAIL);
    const ChannelEntry entry = channels->Add(wanted);
    if (state < dsINITIALIZED) return true;  // registered later, with the rest of the data set
    ScopeExit undo([&] { channels->Remove(name); });
    RegisterChannel(entry);
    undo.Dismiss();
    return true;
}

bool CqvFDT_ChannelContainerImpl::RemoveUnusedChannel(const std::wstring& name) {
    if (StateOfChannel(name) != kExists) return false;
    const auto entry = FindChannel(name);
    if (!entry || entry->IsMinimal()) return false;
    RequireChannels(E_FAIL)->Remove(name);
    return true;
}

// The flag comes first: the frame may save at once, and the change document of that save must hold the channels.
void CqvFDT_ChannelContainerImpl::MarkChannelsModified() {
    m_channelsModified = true;
    if (const auto storage = Self<IqvFdtStorageState>()) storage->NotifyParametersChanged(TRUE);
}

STDMETHODIMP CqvFDT_ChannelContainerImpl::AddChannelByName(BSTR name, BSTR classId, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (!AddChannel(TextOf(name), TextOf(classId))) return S_OK;
    if (OwnerState() >= dsINITIALIZED) MarkChannelsModified();
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::RemoveChannel(BSTR name, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_POINTER);
    *ok = VARIANT_FALSE;
    if (!RemoveUnusedChannel(TextOf(name))) return S_OK;
    MarkChannelsModified();
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannelState(BSTR name, VARIANT* state) noexcept try {
    RETURN_IF_NULL(state, E_POINTER);
    *state = CFdtVariant(StateOfChannel(TextOf(name))).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannelTotal(VARIANT* count) noexcept try {
    RETURN_IF_NULL(count, E_POINTER);
    *count = CFdtVariant(static_cast<ULONG>(ChannelEntries().size())).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::GetChannelPath(BSTR name, BSTR* path) noexcept try {
    RETURN_IF_NULL(path, E_INVALIDARG);
    *path = nullptr;
    if (OwnerState() < dsINITIALIZED) return S_FALSE;
    *path = Bstr(ChannelPath(TextOf(name))).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ChannelContainerImpl::InitChannels() noexcept try {
    for (const ChannelEntry& entry : ChannelEntries())
        if (entry.minimal && !entry.minimal->keep) RequireChannels(E_FAIL)->Remove(entry.name);
    MarkChannelsModified();
    return S_OK;
}
CATCH_AS_HRESULT
