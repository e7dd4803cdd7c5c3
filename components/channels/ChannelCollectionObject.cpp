#include "components/channels/ChannelCollectionObject.h"

#include <algorithm>

#include "platform/Com.h"
#include "support/VariantConversion.h"

namespace {

// Walks the channels that were there when it was made.
class ChannelEnumerator : public ComObject, public IEnumVARIANT {
public:
    using Interfaces = InterfaceTable<IEnumVARIANT>;

    ChannelEnumerator(std::vector<ComPtr<IFdtChannel>> channels, size_t position)
        : m_channels(std::move(channels)), m_position(position) {}

    STDMETHODIMP Next(ULONG wanted, VARIANT* elements, ULONG* fetched) noexcept override {
        RETURN_IF_NULL(elements, E_POINTER);
        ULONG count = 0;
        for (; count < wanted && m_position < m_channels.size(); ++count) {
            elements[count].vt = VT_DISPATCH;
            elements[count].pdispVal = ComPtr(m_channels[m_position++]).Detach();
        }
        if (fetched) *fetched = count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG wanted) noexcept override {
        const size_t count = std::min<size_t>(wanted, m_channels.size() - m_position);
        m_position += count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Reset() noexcept override {
        m_position = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(IEnumVARIANT** copy) noexcept override try {
        RETURN_IF_NULL(copy, E_POINTER);
        *copy = Create<ChannelEnumerator>(m_channels, m_position).Detach();
        return S_OK;
    }
    CATCH_AS_HRESULT

private:
    std::vector<ComPtr<IFdtChannel>> m_channels;
    size_t m_position;
};

}  // namespace

auto ChannelCollectionObject::Find(const VARIANT& argument) const -> std::vector<Member>::const_iterator {
    Variant key;  // a script passes its variable by reference
    ThrowIfFailed(VariantCopyInd(key.Receive(), const_cast<VARIANT*>(&argument)));
    if (key.vt == VT_BSTR) return std::ranges::find(m_members, TextOf(key.bstrVal), &Member::name);
    if (key.vt == VT_UNKNOWN || key.vt == VT_DISPATCH) {
        const auto identity = Query<IUnknown>(key.punkVal);
        return std::ranges::find(m_members, identity.Get(),
                                 [](const Member& member) { return Query<IUnknown>(member.channel).Get(); });
    }
    const ULONG position = VariantToULong(key);
    return position >= 1 && position <= m_members.size() ? m_members.begin() + (position - 1) : m_members.end();
}

STDMETHODIMP ChannelCollectionObject::get_Item(VARIANT* index, IFdtChannel** channel) noexcept try {
    if (!index || !channel) return E_POINTER;
    *channel = nullptr;
    const auto member = Find(*index);
    if (member == m_members.end()) return E_INVALIDARG;
    *channel = ComPtr(member->channel).Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP ChannelCollectionObject::get_Count(long* count) noexcept {
    RETURN_IF_NULL(count, E_POINTER);
    *count = static_cast<long>(m_members.size());
    return S_OK;
}

STDMETHODIMP ChannelCollectionObject::get_NewEnum(IUnknown** enumerator) noexcept try {
    RETURN_IF_NULL(enumerator, E_POINTER);
    std::vector<ComPtr<IFdtChannel>> channels;
    for (const Member& member : m_members) channels.push_back(member.channel);
    *enumerator = Create<ChannelEnumerator>(std::move(channels), 0)->KeepAlive().Detach();
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP ChannelCollectionObject::Item(VARIANT key, IUnknown** channel) noexcept try {
    RETURN_IF_NULL(channel, E_POINTER);
    const auto member = Find(key);
    *channel = member == m_members.end() ? nullptr : Query<IUnknown>(member->channel).Detach();
    return *channel ? S_OK : S_FALSE;
}
CATCH_AS_HRESULT

STDMETHODIMP ChannelCollectionObject::Add(IUnknown* channel, VARIANT name) noexcept try {
    if (name.vt != VT_BSTR || Find(name) != m_members.end()) return E_INVALIDARG;
    m_members.push_back({TextOf(name.bstrVal), Require<IFdtChannel>(channel)});
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP ChannelCollectionObject::Remove(VARIANT name) noexcept try {
    const auto member = Find(name);
    if (member == m_members.end()) return E_INVALIDARG;
    m_members.erase(member);
    return S_OK;
}
CATCH_AS_HRESULT
