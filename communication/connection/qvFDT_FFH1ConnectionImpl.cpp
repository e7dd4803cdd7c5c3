#include "communication/connection/qvFDT_FFH1ConnectionImpl.h"

#include <algorithm>

#include "communication/connection/ServiceCalls.h"
#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "communication/records/FmsRequests.h"
#include "communication/records/FmsResponses.h"
#include "parameters/ParameterIds.h"
#include "platform/Wait.h"

namespace {

// The Initiate that the data set describes. Throws when its parameters are not what they should be.
SqvFDT_FF_FmsInitiateRequest InitiateRequestOf(IqvFdtParameterHandler4& parameters) {
    const auto valueOf = [&](ParameterId id, VARTYPE type) {
        CFdtVariant value;
        ThrowIfFailed(parameters.GetParameterValue(CFdtVariant(id), value.Receive()));
        if (value.vt != type) Throw(DISP_E_TYPEMISMATCH);
        return value;
    };
    const auto text = [&](ParameterId id) { return TextOf(valueOf(id, VT_BSTR).bstrVal); };
    const auto number = [&](ParameterId id) { return valueOf(id, VT_UI2).uiVal; };

    const auto option = LookupEnumValue<ConnectOption>(text(par::FmsConnectOption));
    if (!option) Throw(E_INVALIDARG);
    SqvFDT_FF_FmsInitiateRequest request;
    request.connectOption = *option;
    request.tag = text(par::FmsTag);
    request.dataLinkAddress = DataLinkAddress(number(par::FmsLinkId), number(par::FmsNodeId), number(par::FmsSelector));
    request.vfdTag.vfdTag = text(par::FmsVfdTag);
    return request;
}

// Whether the answer comes on an FMS connection, rather than on the link itself.
bool IsFmsAnswer(ServiceCode code) noexcept {
    using enum ServiceCode;
    constexpr ServiceCode kAnswers[] = {FmsAbortIndication,
                                        FmsStandardResponse,
                                        FmsStatusResponse,
                                        FmsServiceError,
                                        FmsIdentifyResponse,
                                        FmsReadResponse,
                                        FmsDefineVariableListResponse,
                                        FmsGetOdResponse,
                                        FmsGenericTerminateDownloadSequenceResponse};
    return std::ranges::find(kAnswers, code) != std::end(kAnswers);
}

}  // namespace

CqvFDT_FFH1ConnectionImpl::CqvFDT_FFH1ConnectionImpl() : CqvFDT_BaseConnectionImpl(kFFH1BusCategory) {
    m_noInitiatePending.Set();
}

std::unique_ptr<CqvFDT_BaseProtocolImpl> CqvFDT_FFH1ConnectionImpl::CreateProtocol() const {
    return std::make_unique<CqvFDT_FFH1ProtocolImpl>();
}

std::wstring CqvFDT_FFH1ConnectionImpl::CreateAbortRequest(const std::wstring& reference) const {
    return FFH1TransactRequestInfo(SqvFDT_FFH1_Abort(), reference).GetTransactionDocument();
}

FFH1TransactRequestInfo CqvFDT_FFH1ConnectionImpl::InitiateRequest() const {
    return {InitiateRequestOf(*HoldSite()->parameters.Get()), CommunicationReference()};
}

void CqvFDT_FFH1ConnectionImpl::OpenDevice(DWORD timeoutMs) {
    const auto onResponse = [this](const std::wstring& xml) {
        return ParseServiceResponse(xml).Code() == ServiceCode::FmsInitiateResponse ? S_OK : S_FALSE;
    };
    const auto onEnd = [this](HRESULT result) {
        m_noInitiatePending.Set();
        result == S_OK ? OnDeviceOpened() : Abandon();
    };

    m_noInitiatePending.Reset();
    const HRESULT sent = Attempt([&] {
        return PostTransaction(InitiateRequest().GetTransactionDocument(), onResponse, timeoutMs, onEnd) ? S_OK
                                                                                                         : E_FAIL;
    });
    if (FAILED(sent)) onEnd(sent);
}

void CqvFDT_FFH1ConnectionImpl::CloseDevice() {
    SqvFDT_FF_FmsAbortRequest abort;
    abort.abortIdentifier = AbortIdentifier::Fas;
    while (!m_fmsReferences.empty()) {
        const std::wstring reference = m_fmsReferences.front();
        Attempt([&] { ServiceTransaction({abort, reference}); });
        std::erase(m_fmsReferences, reference);  // confirmed or not
    }
}

bool CqvFDT_FFH1ConnectionImpl::ReopenDevice() {
    Attempt([this] { ServiceTransaction(InitiateRequest()); });
    return !m_fmsReferences.empty();
}

std::wstring CqvFDT_FFH1ConnectionImpl::DeviceReference() {
    if (m_fmsReferences.empty()) WaitWithMessagePump(m_noInitiatePending.Handle(), kRequestTimeoutMs);
    if (m_fmsReferences.empty()) Throw(E_FAIL);
    return m_fmsReferences.front();
}

FFH1TransactResponseInfo CqvFDT_FFH1ConnectionImpl::ServiceTransaction(const FFH1TransactRequestInfo& request) {
    const Hold site = HoldSite();
    const auto document = site->protocol->CreateTransactRequestDocument(request.Pack(), CommunicationReference());
    FFH1TransactResponseInfo response;
    ThrowIfFailed(AwaitTransaction(document, [&](const std::wstring& xml) {
        response = ParseServiceResponse(xml);
        return S_OK;
    }));
    return response;
}

FFH1TransactResponseInfo CqvFDT_FFH1ConnectionImpl::ParseServiceResponse(const std::wstring& xml) {
    if (CommunicationReference().empty()) Throw(E_UNEXPECTED);
    const XmlDocument document = HoldSite()->xml.LoadXMLDocument(xml);
    if (!document) Throw(E_FAIL);
    FFH1TransactResponseInfo response;
    response.FromXml(document);
    if (response.Code() != ServiceCode::CommunicationError) FollowReference(response);
    return response;
}

// Notes the FMS connections that open and close, and throws for an answer that is not this connection's.
void CqvFDT_FFH1ConnectionImpl::FollowReference(const FFH1TransactResponseInfo& response) {
    const std::wstring& reference = response.transactionReference;
    if (reference.empty()) Throw(E_UNEXPECTED);

    if (response.Code() == ServiceCode::FmsInitiateResponse) {
        m_fmsReferences.push_back(reference);
    } else if (IsFmsAnswer(response.Code())) {
        const auto known = std::ranges::find(m_fmsReferences, reference);
        if (known == m_fmsReferences.end()) Throw(E_FAIL);
        const auto* confirmation = response.Record<SqvFDT_FF_FmsStandardResponse>();
        if (confirmation && confirmation->responseType == ResponseType::FmsAbort) m_fmsReferences.erase(known);
    } else if (reference != CommunicationReference()) {
        Throw(E_FAIL);
    }
}

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::Connect(BSTR* error) noexcept try {
    RequireOutputs(error);
    ServiceStep(L"connecting failed", [this] { ConnectSync(); });
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::Disconnect(BSTR* error) noexcept try {
    RequireOutputs(error);
    ServiceStep(L"disconnecting failed", [this] { DisconnectSync(); });
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)

STDMETHODIMP CqvFDT_FFH1ConnectionImpl::Abort(BSTR* error) noexcept try {
    RequireOutputs(error);
    const auto self = KeepAlive();
    const auto channel = ServiceStep(L"not online", [this] { return Channel(); });
    CloseDevice();
    const std::wstring reference = CommunicationReference();
    const auto document =
        ServiceStep(L"error creating request document", [&] { return CreateAbortRequest(reference); });
    ServiceStep(L"abort failed", [&] { ThrowIfFailed(channel->Abort(Bstr(document))); });
    OnAbort(Bstr(reference));
    return S_OK;
}
CATCH_AS_SERVICE_ERROR(error)
