#include "communication/client/ConnectionList.h"

#include <algorithm>
#include <iterator>

#include "interfaces/Parameters.h"
#include "parameters/ParameterFlags.h"
#include "platform/SafeArray.h"
#include "platform/Text.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

ConnectionList::Entries Matching(const ConnectionList::Entries& entries, const auto& test) {
    ConnectionList::Entries matching;
    std::ranges::copy_if(entries, std::back_inserter(matching), test);
    return matching;
}

std::vector<std::wstring> ProtocolIdsInAddress(const std::wstring& address) {
    constexpr std::wstring_view kBareElement = L"<a/>";
    if (address.size() <= kBareElement.size() || !address.starts_with(L'<')) Throw(E_FAIL);
    const XmlDocument document = LoadXmlString(address);
    if (!document) Throw(E_POINTER);

    std::vector<std::wstring> ids;
    for (const XmlNode& protocol : SelectNodes(document, L"AddressInformation/Protocol"))
        ids.push_back(GetXmlValueBSTR(protocol, L"@id"));
    if (ids.empty()) Throw(E_UNEXPECTED);
    return ids;
}

}  // namespace

void ConnectionList::Remove(std::wstring_view id) {
    const auto entry = std::ranges::find(m_entries, id, &SConnectionEntry::id);
    if (entry == m_entries.end()) return;
    const auto connection = entry->connection;
    m_entries.erase(entry);
    connection->Terminate();
}

bool ConnectionList::Mark(std::wstring_view id, bool connected) {
    const auto entry = std::ranges::find(m_entries, id, &SConnectionEntry::id);
    if (entry == m_entries.end()) return false;
    entry->connected = connected;
    return true;
}

ConnectionList::Entries ConnectionList::Connected() const {
    return Matching(m_entries, &SConnectionEntry::connected);
}

ConnectionList::Entries ConnectionList::OfProtocol(std::wstring_view protocolId) const {
    return Matching(m_entries, [&](const auto& entry) { return EqualsIgnoringCase(entry.protocolId, protocolId); });
}

SConnectionEntry ConnectionList::ById(std::wstring_view id, HRESULT unknown) const {
    const auto entry = std::ranges::find(m_entries, id, &SConnectionEntry::id);
    if (entry == m_entries.end()) Throw(unknown);
    return *entry;
}

ComPtr<IUnknown> ConnectionList::ForProtocol(std::wstring_view protocolId) const {
    if (m_entries.empty()) Throw(E_UNEXPECTED);
    const Entries candidates = protocolId.empty() ? m_entries : OfProtocol(protocolId);
    if (candidates.empty()) Throw(E_FAIL);
    return candidates.front().connection;
}

ComPtr<IUnknown> ConnectionList::ForAddress(IUnknown* dtm, const VARIANT& parameterId) const {
    const auto first = ForProtocol({});
    CFdtVariant address;
    ThrowIfFailed(Require<IqvFdtParameterHandler4>(dtm)->GetParameterAddress(parameterId, address.Receive()));
    for (const std::wstring& protocolId : ProtocolIdsInAddress(VariantToBSTR(address))) {
        if (const Entries serving = OfProtocol(protocolId); !serving.empty()) return serving.front().connection;
    }
    return first;
}

ComPtr<IUnknown> ConnectionList::ForParameterList(IUnknown* dtm, const VARIANT& listKey) const {
    const auto first = ForProtocol({});
    CFdtVariant members;
    VARIANT_BOOL found = VARIANT_FALSE;
    ThrowIfFailed(Require<IqvFDTParamList>(dtm)->GetMembers(listKey, members.Receive(), &found));
    if (!found) Throw(E_FAIL);
    if (members.IsEmpty()) return first;
    if (VariantsOf(members).empty()) Throw(E_UNEXPECTED);

    const auto handler = Require<IqvFdtParameterHandler4>(dtm);
    for (const VARIANT& id : VariantsOf(members)) {
        CFdtVariant kind;
        ThrowIfFailed(handler->GetParameterKind(id, kind.Receive()));
        if (kind.vt != VT_UI4) Throw(E_UNEXPECTED);
        if (kind.ulVal == PARAM_KIND_DEVICE) return ForAddress(dtm, id);
    }
    return first;
}
