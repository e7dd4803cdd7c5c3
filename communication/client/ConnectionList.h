#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interfaces/Communication.h"
#include "platform/ComPtr.h"

struct SConnectionEntry {
    ComPtr<IqvFDTConnectionObject> connection;
    std::wstring protocolId;
    std::wstring id;
    bool connected = false;
};

// The client's connections in the order of their creation. Any call on a connection can change the list, so it hands
// out copies.
class ConnectionList {
public:
    using Entries = std::vector<SConnectionEntry>;

    void Add(SConnectionEntry entry) { m_entries.push_back(std::move(entry)); }

    // The connection lets go of the channel and the DTM. One that is gone already is no error.
    void Remove(std::wstring_view id);
    // False for an unknown id.
    bool Mark(std::wstring_view id, bool connected);

    Entries All() const { return m_entries; }
    Entries Connected() const;
    Entries OfProtocol(std::wstring_view protocolId) const;
    // Throws the given code for an unknown id.
    SConnectionEntry ById(std::wstring_view id, HRESULT unknown) const;

    // The first connection of the protocol, or of all for an empty id. Throws E_UNEXPECTED when there is no connection
    // at all, and E_FAIL when the protocol has none.
    ComPtr<IUnknown> ForProtocol(std::wstring_view protocolId) const;
    // By the protocols that the address of the parameter, or of the list's first device parameter, names.
    ComPtr<IUnknown> ForAddress(IUnknown* dtm, const VARIANT& parameterId) const;
    ComPtr<IUnknown> ForParameterList(IUnknown* dtm, const VARIANT& listKey) const;

private:
    Entries m_entries;
};
