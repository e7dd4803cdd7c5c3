// Reads and writes of parameters as FMS requests.

#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "communication/records/Envelopes.h"
#include "communication/records/FmsRequests.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlDocument.h"

namespace {

// These name the FMS connection that an Initiate has opened; every other request names the channel's connection.
bool UsesFmsConnection(ServiceCode code) noexcept {
    using enum ServiceCode;
    switch (code) {
        case FmsAbortRequest:
        case FmsStatusRequest:
        case FmsIdentifyRequest:
        case FmsReadRequest:
        case FmsWriteRequest:
        case FmsDefineVariableListRequest:
        case FmsDeleteVariableListRequest:
        case FmsGetOdRequest:
        case FmsGenericInitiateDownloadSequenceRequest:
        case FmsGenericDownloadSegmentRequest:
        case FmsGenericTerminateDownloadSequenceRequest: return true;
        default: return false;
    }
}

ProtocolRequest ParameterRequest(FFH1TransactRequestInfo request, const VARIANT& id, CFdtVariant value = {}) {
    request.requestKey = id;
    request.requestValue = std::move(value);
    return {request.GetTransactionDocument(), request.Pack()};
}

}  // namespace

auto CqvFDT_FFH1ProtocolImpl::GetFmsAddress(const std::wstring& address) -> FmsAddress {
    if (const auto known = m_fmsAddresses.find(address); known != m_fmsAddresses.end()) return known->second;
    const XmlDocument document = LoadXmlString(address);
    if (!document) Throw(E_POINTER);
    const auto parsed = ReadFmsAddress(document);
    if (!parsed) Throw(E_FAIL);
    return m_fmsAddresses[address] = *parsed;
}

template <class Service>
Service CqvFDT_FFH1ProtocolImpl::AddressedTo(const SProtocolRecord& record) {
    const FmsAddress address = GetFmsAddress(record.address);
    Service service;
    service.accessSpecification.index.index = address.index;
    if (address.subIndex) service.subIndex.emplace().subIndex = *address.subIndex;
    return service;
}

ProtocolRequest CqvFDT_FFH1ProtocolImpl::CreateReadRequest(const VARIANT& id, const std::wstring& reference) {
    const auto record = FindRecord(id);
    if (!record) Throw(E_POINTER);
    return ParameterRequest({AddressedTo<SqvFDT_FF_FmsReadRequest>(*record), reference}, id);
}

ProtocolRequest CqvFDT_FFH1ProtocolImpl::CreateWriteRequest(const VARIANT& id, const VARIANT& value,
                                                            const std::wstring& reference, bool useDataSetValues) {
    const auto record = FindRecord(id);
    if (!record) Throw(E_POINTER);
    auto write = AddressedTo<SqvFDT_FF_FmsWriteRequest>(*record);
    RecordPdu pdu = BuildRecordPdu(*record, VariantToULong(id), value, useDataSetValues);
    write.data = std::move(pdu.hex);
    return ParameterRequest({std::move(write), reference}, id, std::move(pdu.value));
}

FFH1TransactRequestInfo CqvFDT_FFH1ProtocolImpl::UnpackRequest(const VARIANT& key) {
    FFH1TransactRequestInfo request;
    if (!request.Unpack(key)) Throw(E_UNEXPECTED);
    return request;
}

std::wstring CqvFDT_FFH1ProtocolImpl::CreateTransactRequestDocument(const VARIANT& key, const std::wstring& reference) {
    FFH1TransactRequestInfo request = UnpackRequest(key);
    if (!UsesFmsConnection(request.Code())) request.transactionReference = reference;
    return request.GetTransactionDocument();
}
