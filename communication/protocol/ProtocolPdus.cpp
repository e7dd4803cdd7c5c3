// Parameter values into PDUs, and out of them.

#include "communication/protocol/ByteOrder.h"
#include "communication/protocol/qvFDT_BaseProtocolImpl.h"
#include "parameters/ParameterFlags.h"
#include "platform/SafeArray.h"
#include "support/DeviceEncoding.h"
#include "support/VarTypes.h"
#include "support/VariantConversion.h"

namespace {

constexpr size_t kLongestValue = 256;  // bytes

}  // namespace

// The type information, where it names a type, knows better than the parameter's own data type.
VARTYPE CqvFDT_BaseProtocolImpl::GetBusType(ULONG id) const {
    const auto name = GetTypeInformationValue(id, L"TypeInformation/Simple/@type");
    return name ? ParseVarTypeName(*name) : static_cast<VARTYPE>(VariantToULong(GetInfo(id, PARINFO_DATA_TYPE)));
}

CFdtVariant CqvFDT_BaseProtocolImpl::GetStoredValue(ULONG id, bool useDataSetValues) const {
    if (!useDataSetValues) {
        if (CFdtVariant value = GetInfo(id, PARINFO_DEVICE_VALUE); !value.IsEmpty()) return value;
    }
    return GetDataSetValue(id);
}

// Returns the value as it was written.
CFdtVariant CqvFDT_BaseProtocolImpl::WriteParameterToPdu(const SParameterAddress& parameter, const VARIANT& value,
                                                         std::span<BYTE> pdu) const {
    // The device reads the field as its own type, whichever type the caller happened to use.
    CFdtVariant typed = Converted(value, GetBusType(parameter.id));
    auto bytes = VariantToBytes(typed);
    if (!bytes) Throw(E_UNEXPECTED);
    if (bytes->size() > kLongestValue) Throw(E_INVALIDARG);
    parameter.field.WriteTo(pdu, *std::move(bytes));
    return typed;
}

CFdtVariant CqvFDT_BaseProtocolImpl::ReadParameterFromPdu(const SParameterAddress& parameter,
                                                          std::span<const BYTE> pdu) const {
    return BytesToVariant(parameter.field.ReadFrom(pdu), GetBusType(parameter.id));
}

auto CqvFDT_BaseProtocolImpl::BuildRecordPdu(const SProtocolRecord& record, ULONG id, const VARIANT& value,
                                             bool useDataSetValues) const -> RecordPdu {
    const SParameterAddress& target = record.Member(id);
    const CFdtVariant wanted = value.vt != VT_EMPTY ? CFdtVariant(value) : GetStoredValue(id, useDataSetValues);
    // It would convert to a zero that nobody asked for.
    if (wanted.IsEmpty()) Throw(E_INVALIDARG);

    // The members of a record start at the same bit, so only a longer one has anything to add. The target goes last,
    // over whatever stale value that one holds.
    CByteBuffer pdu(record.ByteLength());
    for (const SParameterAddress& member : record.members) {
        if (member.field.End() <= target.field.End()) continue;
        const CFdtVariant stored = GetStoredValue(member.id, useDataSetValues);
        if (!stored.IsEmpty()) WriteParameterToPdu(member, stored, pdu);
    }
    CFdtVariant written = WriteParameterToPdu(target, wanted, pdu);
    return {BytesToHexBSTR(pdu), std::move(written)};
}

CFdtVariant CqvFDT_BaseProtocolImpl::ExtractParameterValue(const VARIANT& id, const VARIANT& bytes) const {
    const auto record = FindRecord(id);
    if (!record || bytes.vt != kByteArray || !bytes.parray) Throw(E_INVALIDARG);
    const auto pdu = BytesOf(bytes);
    if (pdu.size() < record->ByteLength()) Throw(E_INVALIDARG);
    return ReadParameterFromPdu(record->Member(VariantToULong(id)), pdu);
}

void CqvFDT_BaseProtocolImpl::ConvertByteOrder(const VARIANT& id, std::span<BYTE> buffer) const {
    ReverseByteOrder(GetTypeInformation(VariantToULong(id)), buffer);
}
