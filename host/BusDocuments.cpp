#include "host/BusDocuments.h"

#include "interfaces/Fdt.h"
#include "platform/Text.h"
#include "support/xml/XmlQuery.h"

namespace {

struct RequestName {
    const wchar_t* element;
    const char* word;
};

// In the order of BusRequest::Kind.
constexpr RequestName kRequests[] = {
    {L"ConnectRequest", "connect"},
    {L"fms:FmsInitiateRequest", "initiate"},
    {L"fms:FmsReadRequest", "read"},
    {L"fms:FmsWriteRequest", "write"},
    {L"fms:FmsAbortRequest", "fmsAbort"},
    {L"DisconnectRequest", "disconnect"},
    {L"Abort", "abort"},
    {L"", "unsupported"},
};

constexpr wchar_t kAccessDenied[] =
    LR"(<fms:CommonErrorType><fms:ErrorInfo errorClass="6" errorCode="3"/></fms:CommonErrorType>)";

std::wstring Document(const std::wstring& element) {
    return LR"(<?xml version="1.0"?><FDT xmlns="x-schema:FdtFFH1CommunicationSchema.xml" )"
           LR"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml" xmlns:fftypes="x-schema:FdtFFDataTypesSchema.xml" )"
           LR"(xmlns:fms="x-schema:FdtFFFmsSchema.xml">)" +
           element + L"</FDT>";
}

std::wstring Answer(const wchar_t* name, const std::wstring& reference, const std::wstring& content = {},
                    const std::wstring& attributes = {}) {
    return Document(FormatBSTR(LR"(<%s fftypes:communicationReference="%s" %s>%s</%s>)", name, reference, attributes,
                               content, name));
}

}  // namespace

std::string BusRequest::Text() const {
    std::string text = kRequests[kind].word;
    if (kind == Read || kind == Write)
        text += " " + std::to_string(address.index) + "." + std::to_string(address.subIndex);
    return kind == Write ? text + "=" + data : text;
}

BusRequest ParseBusRequest(const std::wstring& document) {
    BusRequest request{.document = document};
    const XmlNode element = SelectNode(LoadXmlString(document), L"FDT/*");
    if (!element) return request;

    const std::wstring name = NameOf(element);
    for (int kind = 0; kind < BusRequest::Unsupported; ++kind)
        if (name == kRequests[kind].element) request.kind = static_cast<BusRequest::Kind>(kind);
    if (request.kind != BusRequest::Connect)
        request.reference = GetXmlValueBSTR(element, L"@fftypes:communicationReference");
    if (request.kind == BusRequest::Read || request.kind == BusRequest::Write)
        request.address = {GetXmlValueUI4(element, L"fms:AccessSpecificationVar/fftypes:Index/@fdt:index"),
                           GetXmlValueUI4Opt(element, L"fftypes:SubIndex/@subIndex").value_or(0)};
    if (request.kind == BusRequest::Write)
        request.data = ToAnsi(GetXmlValueBSTR(element, L"fdt:CommunicationData/@byteArray"));
    return request;
}

std::wstring answers::SupportedProtocols() {
    return FormatBSTR(
        LR"(<?xml version="1.0"?><FDT xmlns="x-schema:DTMProtocolsSchema.xml" )"
        LR"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:BusCategories>)"
        LR"(<fdt:BusCategory busCategory="%s" busCategoryName="FF H1"/></fdt:BusCategories></FDT>)",
        kFFH1BusCategory);
}

std::wstring answers::Connected(const std::wstring& reference) {
    return Answer(L"ConnectResponse", reference);
}

std::wstring answers::Disconnected(const std::wstring& reference) {
    return Answer(L"DisconnectResponse", reference);
}

std::wstring answers::Initiated(const std::wstring& reference) {
    return Answer(L"fms:FmsInitiateResponse", reference);
}

std::wstring answers::InitiateError(const std::wstring& reference) {
    return Answer(L"fms:FmsInitiateError", reference, kAccessDenied);
}

std::wstring answers::Data(const std::wstring& reference, const BusData& data) {
    return Answer(L"fms:FmsReadResponse", reference,
                  FormatBSTR(LR"(<fdt:CommunicationData byteArray="%s"/>)", AnsiToBSTR(data)));
}

std::wstring answers::Confirmed(const std::wstring& reference, const wchar_t* service) {
    return Answer(L"fms:FmsStandardResponse", reference, {}, FormatBSTR(LR"(responseType="%s")", service));
}

std::wstring answers::ServiceError(const std::wstring& reference) {
    return Answer(L"fms:FmsServiceError", reference, kAccessDenied);
}

std::wstring answers::CommunicationError(const wchar_t* descriptor) {
    return Document(FormatBSTR(
        LR"(<fdt:CommunicationError communicationError="dtmSpecific" tag="H1" descriptor="%s"/>)", descriptor));
}
