#include "communication/protocol/AddressTable.h"

#include <algorithm>

#include "platform/Error.h"

size_t SProtocolRecord::ByteLength() const noexcept {
    ULONGLONG bits = 0;
    for (const SParameterAddress& member : members) bits = std::max(bits, member.field.End());
    return BytesFor(bits);
}

const SParameterAddress& SProtocolRecord::Member(ULONG id) const {
    const auto member = std::ranges::find(members, id, &SParameterAddress::id);
    if (member == members.end()) Throw(E_INVALIDARG);
    return *member;
}

void AddressTable::Add(const SParameterAddress& parameter, const std::wstring& address) {
    const size_t position = std::ranges::find(m_records, address, &SProtocolRecord::address) - m_records.begin();
    if (position == m_records.size()) m_records.push_back({address, {}});
    m_records[position].members.push_back(parameter);
    m_recordOf[parameter.id] = position;
}

const SProtocolRecord* AddressTable::FindRecord(ULONG id) const noexcept {
    const auto found = m_recordOf.find(id);
    return found == m_recordOf.end() ? nullptr : &m_records[found->second];
}
