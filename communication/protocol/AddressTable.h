#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "communication/protocol/BitField.h"

// Where one parameter lives in the PDU of its record.
struct SParameterAddress {
    ULONG id = 0;
    BitField field;
};

// The parameters that have the very same protocol address. One request serves them all.
struct SProtocolRecord {
    std::wstring address;
    std::vector<SParameterAddress> members;

    // Of the PDU that holds every member.
    size_t ByteLength() const noexcept;
    // Throws E_INVALIDARG for a parameter that is no member.
    const SParameterAddress& Member(ULONG id) const;
};

// The device parameters of one protocol, grouped into records.
class AddressTable {
public:
    // Each parameter is added once.
    void Add(const SParameterAddress& parameter, const std::wstring& address);

    // Null for a parameter without an address. Valid until the table changes.
    const SProtocolRecord* FindRecord(ULONG id) const noexcept;

private:
    std::vector<SProtocolRecord> m_records;
    std::map<ULONG, size_t> m_recordOf;
};
