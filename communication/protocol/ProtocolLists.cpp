// A parameter list as a list of requests.

#include <set>

#include "communication/protocol/qvFDT_BaseProtocolImpl.h"
#include "parameters/ParameterFlags.h"
#include "platform/SafeArray.h"
#include "support/VariantConversion.h"

CFdtVariant CqvFDT_BaseProtocolImpl::GetListParameters(const VARIANT& listKey) const {
    CFdtVariant ids;
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed(Require<IqvFDTParamList>(m_handler)->GetMembers(listKey, ids.Receive(), &ok));
    if (!ok) Throw(E_FAIL);
    return ids;
}

// The first listed member of each record, in the order of the list.
std::vector<ULONG> CqvFDT_BaseProtocolImpl::GetRecordParameters(const VARIANT& listKey) const {
    const CFdtVariant ids = GetListParameters(listKey);
    if (ids.vt != kVariantArray) Throw(E_FAIL);
    if (!ids.parray) Throw(E_POINTER);
    if (VariantsOf(ids).empty()) Throw(E_UNEXPECTED);

    std::vector<ULONG> representatives;
    std::set<std::wstring> addresses;
    for (const VARIANT& id : VariantsOf(ids)) {
        const auto record = FindRecord(id);
        if (record && addresses.insert(record->address).second) representatives.push_back(VariantToULong(id));
    }
    return representatives;
}

bool CqvFDT_BaseProtocolImpl::HasAccess(ULONG id, ULONG flag) const {
    return IsDeviceParameter(id) && (VariantToULong(GetInfo(id, PARINFO_FLAGS)) & flag);
}

std::vector<ProtocolRequest> CqvFDT_BaseProtocolImpl::CreateReadRequests(const VARIANT& listKey,
                                                                         const std::wstring& reference) {
    std::vector<ProtocolRequest> requests;
    for (const ULONG id : GetRecordParameters(listKey)) {
        ProtocolRequest& request = requests.emplace_back();
        if (HasAccess(id, PARAM_DEVICE_READ)) request = CreateReadRequest(CFdtVariant(id), reference);
    }
    return requests;
}

std::vector<ProtocolRequest> CqvFDT_BaseProtocolImpl::CreateWriteRequests(const VARIANT& listKey,
                                                                          const std::wstring& reference,
                                                                          bool useDataSetValues) {
    const CFdtVariant storedValue;
    std::vector<ProtocolRequest> requests;
    for (const ULONG id : GetRecordParameters(listKey)) {
        ProtocolRequest& request = requests.emplace_back();
        if (HasAccess(id, PARAM_DEVICE_WRITE)) {
            request = CreateWriteRequest(CFdtVariant(id), storedValue, reference, useDataSetValues);
        }
    }
    return requests;
}
