// The documents that open and close a connection of the channel.

#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "communication/records/Envelopes.h"
#include "support/xml/XmlQuery.h"

namespace {

// What tells a connect response from a disconnect response.
struct ResponseKind {
    std::wstring (*readReference)(const XmlNode& document);
    const wchar_t* notLoaded;
    const wchar_t* noReference;
};

std::wstring ReadConnectResponse(const XmlNode& document) {
    return GetXmlValueBSTR(document, L"FDT/ConnectResponse/@fftypes:communicationReference");
}

constexpr ResponseKind kConnect{ReadConnectResponse, L"Error loading ConnectResponse Xml Document", L"XML Error!"};
constexpr ResponseKind kDisconnect{ReadDisconnectResponse, L"Error loading DisconnectResponse Xml Document",
                                   L"Error: invalid DisconnectResponse document"};

ConnectionAnswer Parse(const ResponseKind& kind, const std::wstring& xml) {
    const XmlDocument document = LoadXmlString(xml);
    if (!document) return {.result = E_FAIL, .errorText = kind.notLoaded};

    ConnectionAnswer answer;
    if (HasCommunicationError(document)) {
        answer.errorText = L"Error: ";
        answer.result = Attempt([&] { answer.errorText += ReadCommunicationErrorText(document)->descriptor; });
        return answer;
    }
    answer.result = Attempt([&] { answer.communicationReference = kind.readReference(document); });
    answer.ok = SUCCEEDED(answer.result);
    if (!answer.ok) answer.errorText = kind.noReference;
    return answer;
}

}  // namespace

ProtocolRequest CqvFDT_FFH1ProtocolImpl::CreateConnectRequest() {
    if (!IsInitialized()) Throw(E_POINTER);
    return {FFH1ConnectRequestInfo::GetRequestDocument(), FFH1ConnectRequestInfo().Pack()};
}

ProtocolRequest CqvFDT_FFH1ProtocolImpl::CreateDisconnectRequest(const std::wstring& reference) {
    if (!IsInitialized()) Throw(E_POINTER);
    return {FFH1DisconnectRequestInfo::GetRequestDocument(reference), {}};
}

ConnectionAnswer CqvFDT_FFH1ProtocolImpl::ParseConnectResponse(const std::wstring& xml) {
    if (!IsInitialized()) return {.result = E_UNEXPECTED};
    return Parse(kConnect, xml);
}

ConnectionAnswer CqvFDT_FFH1ProtocolImpl::ParseDisconnectResponse(const std::wstring& xml,
                                                                  const std::wstring& reference) {
    if (!IsInitialized()) return {.result = E_UNEXPECTED};
    ConnectionAnswer answer = Parse(kDisconnect, xml);
    if (answer.ok && answer.communicationReference != reference) {
        return {.errorText = L"Error: communicationreference does not match"};
    }
    return answer;
}
