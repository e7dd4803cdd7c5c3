#include "communication/records/Envelopes.h"

#include <algorithm>
#include <set>
#include <span>

#include "communication/records/FmsRequests.h"
#include "communication/records/FmsResponses.h"
#include "communication/records/SmRecords.h"
#include "platform/Text.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr const wchar_t* kConnectDocument =
    L"<?xml version=\"1.0\" ?>\n"
    L"<FDT xmlns=\"x-schema:FdtFFH1CommunicationSchema.xml\">\n"
    L"\t<ConnectRequest/>\n"
    L"</FDT>";

constexpr const wchar_t* kDisconnectFormat =
    L"<?xml version=\"1.0\"?>\n"
    L"<FDT xmlns=\"x-schema:FdtFFH1CommunicationSchema.xml\"\n"
    L"\txmlns:fftypes=\"x-schema:FdtFFDataTypesSchema.xml\"\n"
    L"\txmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\n"
    L"\t<DisconnectRequest fftypes:communicationReference=\"%s\" />\n"
    L"</FDT>\n";

constexpr const wchar_t* kTransactionFormat =
    L"<?xml version=\"1.0\"?>\n"
    L"<FDT xmlns=\"x-schema:FdtFFH1CommunicationSchema.xml\"\n"
    L"    xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"\n"
    L"    xmlns:fftypes=\"x-schema:FdtFFDataTypesSchema.xml\"\n"
    L"    xmlns:fms=\"x-schema:FdtFFFmsSchema.xml\">\n"
    L"%s\n"
    L"</FDT>\n";

using RecordPointer = std::shared_ptr<SqvFDT_TransactTypeFF>;

struct ServiceKind {
    ServiceCode code;
    RecordPointer (*create)();
};

template <class Record>
RecordPointer CreateRecord() {
    return std::make_shared<Record>();
}

template <class... Records>
constexpr ServiceKind kKindsOf[sizeof...(Records)] = {{Records::kCode, CreateRecord<Records>}...};

// Both in the order in which a document is searched.
constexpr std::span<const ServiceKind> kRequests =
    kKindsOf<SqvFDT_FF_FmsInitiateRequest, SqvFDT_FF_FmsReadRequest, SqvFDT_FF_FmsWriteRequest,
             SqvFDT_FF_FmsAbortRequest, SqvFDT_FF_FmsStatusRequest, SqvFDT_FF_FmsIdentifyRequest,
             SqvFDT_FF_FmsDefineVariableListRequest, SqvFDT_FF_FmsDeleteVariableListRequest, SqvFDT_FF_FmsGetOdRequest,
             SqvFDT_FF_FmsGenInitDloadSequenceReq, SqvFDT_FF_FmsGenDloadSegmentReq,
             SqvFDT_FF_FmsGenTerminateDloadSequenceReq, SqvFDT_FFH1_SmSetPDTagRequest, SqvFDT_FFH1_SmSetAddressRequest,
             SqvFDT_FFH1_SmClearAddressRequest, SqvFDT_FFH1_SmIdentifyRequest, SqvFDT_FFH1_SmFindTagQuery,
             SqvFDT_FFH1_SequenceBegin, SqvFDT_FFH1_SequenceEnd, SqvFDT_FFH1_SequenceStart, SqvFDT_FFH1_Abort>;

constexpr std::span<const ServiceKind> kResponses =
    kKindsOf<SqvFDT_FF_FmsInitiateResponse, SqvFDT_FF_FmsInitiateError, SqvFDT_FF_FmsAbortIndication,
             SqvFDT_FF_FmsStandardResponse, SqvFDT_FF_FmsStatusResponse, SqvFDT_FF_FmsServiceError,
             SqvFDT_FF_FmsIdentifyResponse, SqvFDT_FF_FmsReadResponse, SqvFDT_FF_FmsDefineVariableListResponse,
             SqvFDT_FF_FmsGetOdResponse, SqvFDT_FF_FmsGenTerminateDloadSequenceResp, SqvFDT_FFH1_SmStandardResponse,
             SqvFDT_FFH1_SmIdentifyResponse, SqvFDT_FFH1_SmFindTagReply>;

const XmlNode& Given(const XmlNode& document) {
    if (!document) Throw(E_INVALIDARG);
    return document;
}

std::wstring WithoutPrefix(const std::wstring& name) {
    return name.substr(name.find_last_of(L":/") + 1);
}

// An unread record of the first kind whose element the document has; null when it has none.
RecordPointer Recognise(std::span<const ServiceKind> kinds, const XmlNode& document) {
    // A query costs far more than a comparison, so only the kinds that are worth one get it.
    std::set<std::wstring> present;
    for (const XmlNode& element : SelectNodes(document, L"FDT/*")) present.insert(WithoutPrefix(NameOf(element)));

    for (const ServiceKind& kind : kinds) {
        RecordPointer record = kind.create();
        const std::wstring path = record->ElementPath();
        if (present.contains(WithoutPrefix(path)) && XmlNodeExists(document, path)) return record;
    }
    return nullptr;
}

// Returns the record's communication reference.
std::wstring ReadRecord(const RecordPointer& record, const XmlNode& document) {
    auto reference = record ? record->FromXml(document) : std::nullopt;
    if (!reference) Throw(E_FAIL);
    return *std::move(reference);
}

// The code, which has been exchanged before, decides which record is unpacked.
bool ExchangeRecord(PackedFields& fields, std::span<const ServiceKind> kinds, ServiceCode code,
                    std::shared_ptr<const SqvFDT_TransactTypeFF>& record) {
    if (!fields.Unpacking()) {
        if (!record) return true;
        CFdtVariant packed = record->Pack();
        return fields.Exchange(packed);
    }
    const auto kind = std::ranges::find(kinds, code, &ServiceKind::code);
    if (kind == kinds.end()) return false;
    RecordPointer fresh = kind->create();
    if (!fields.Exchange(*fresh)) return false;
    record = std::move(fresh);
    return true;
}

}  // namespace

std::wstring FFH1ConnectRequestInfo::GetRequestDocument() {
    return kConnectDocument;
}

void FFH1ConnectRequestInfo::Init(const XmlNode& document) {
    systemTag = GetXmlValueBSTROpt(Given(document), L"//FDT/ConnectRequest/@fdt:systemTag").value_or(L"");
}

std::wstring FFH1DisconnectRequestInfo::GetRequestDocument(std::wstring_view reference) {
    return FormatBSTR(kDisconnectFormat, EscapeXmlAttributeText(reference));
}

void FFH1DisconnectRequestInfo::FromXml(const XmlNode& document) {
    communicationReference = GetXmlValueBSTR(Given(document), L"FDT/DisconnectRequest/@fftypes:communicationReference");
}

std::wstring ReadDisconnectResponse(const XmlNode& document) {
    return GetXmlValueBSTR(Given(document), L"FDT/DisconnectResponse/@fftypes:communicationReference");
}

std::wstring FFH1TransactRequestInfo::GetTransactionDocument() const {
    if (!m_record) Throw(E_UNEXPECTED);
    const auto element = m_record->ToXml(transactionReference);
    if (!element) Throw(E_FAIL);
    return FormatBSTR(kTransactionFormat, *element);
}

void FFH1TransactRequestInfo::FromXml(const XmlNode& document) {
    const RecordPointer record = Recognise(kRequests, Given(document));
    m_record = record;
    m_code = record ? record->Code() : ServiceCode::None;
    transactionReference = ReadRecord(record, document);
    if (transactionReference.empty()) Throw(E_UNEXPECTED);
}

bool FFH1TransactRequestInfo::Serialize(PackedFields& fields) {
    if (fields.Unpacking()) m_record = nullptr;
    return fields.Exchange(requestKey, requestValue, transactionReference, m_code) &&
           ExchangeRecord(fields, kRequests, m_code, m_record);
}

void FFH1TransactResponseInfo::FromXml(const XmlNode& document) {
    const RecordPointer record = Recognise(kResponses, Given(document));
    m_record = record;
    m_code = record ? record->Code() : ServiceCode::None;
    transactionReference.clear();
    if (!record && HasCommunicationError(document)) {
        m_code = ServiceCode::CommunicationError;
        communicationError.ReadFromDocument(document);
    } else {
        transactionReference = ReadRecord(record, document);
    }
}

bool FFH1TransactResponseInfo::Serialize(PackedFields& fields) {
    if (fields.Unpacking()) m_record = nullptr;
    CFdtVariant reserved;
    return fields.Exchange(transactionReference, m_code, communicationError, reserved) &&
           (m_code == ServiceCode::CommunicationError || ExchangeRecord(fields, kResponses, m_code, m_record));
}
