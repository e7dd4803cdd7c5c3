// The answers to reads and writes, and their way into the parameter model.

#include "communication/protocol/qvFDT_FFH1ProtocolImpl.h"
#include "communication/records/Envelopes.h"
#include "communication/records/FmsRequests.h"
#include "communication/records/FmsResponses.h"
#include "parameters/ParameterFlags.h"
#include "platform/Bstr.h"
#include "platform/SafeArray.h"
#include "support/Hex.h"
#include "support/VariantConversion.h"
#include "support/translation/TranslatedText.h"

namespace {

std::wstring ParameterError(const VARIANT& id, const wchar_t* text) {
    return FormatKeyedMessage(L"Error on parameter", id, text);
}

bool ConfirmsWrite(const FFH1TransactResponseInfo& response) noexcept {
    const auto* standard = response.Record<SqvFDT_FF_FmsStandardResponse>();
    return standard && standard->responseType == ResponseType::FmsWrite;
}

const wchar_t* ContextOf(ServiceCode request) noexcept {
    switch (request) {
        case ServiceCode::FmsReadRequest: return L", ReadRequest";
        case ServiceCode::FmsWriteRequest: return L", WriteRequest";
        default: return L", TransactionRequest";
    }
}

}  // namespace

TransactionAnswer CqvFDT_FFH1ProtocolImpl::ReadAnswer(const FFH1TransactRequestInfo& request, const std::wstring& xml) {
    if (!IsInitialized()) Throw(E_UNEXPECTED);
    const XmlDocument document = LoadXmlString(xml);
    if (!document) Throw(E_FAIL);
    FFH1TransactResponseInfo response;
    response.FromXml(document);

    TransactionAnswer answer;
    answer.parameterId = request.requestKey;
    const auto* read = response.Record<SqvFDT_FF_FmsReadResponse>();
    if (request.Code() == ServiceCode::FmsReadRequest && read) {
        const auto bytes = HexBSTRToBytes(read->data);
        if (!bytes) answer.errorText = ParameterError(request.requestKey, L"Could not extract ByteArray!!");
        if (bytes && !bytes->empty()) answer.data = MakeByteArray(*bytes);
    } else if (response.Code() == ServiceCode::FmsServiceError || response.Code() == ServiceCode::CommunicationError) {
        answer.errorText = L"unexpected response";
    } else if (request.Code() != ServiceCode::FmsWriteRequest || !ConfirmsWrite(response)) {
        answer.errorText = ParameterError(request.requestKey, L"Unknown response type!");
    }
    answer.ok = answer.errorText.empty();
    if (answer.ok) m_answers.Count();
    return answer;
}

TransactionAnswer CqvFDT_FFH1ProtocolImpl::ParseTransactionResponse(const VARIANT& key, const std::wstring& xml) {
    return ReadAnswer(UnpackRequest(key), xml);
}

void CqvFDT_FFH1ProtocolImpl::HandleTransactionResponse(const VARIANT& key, const std::wstring& xml) {
    const FFH1TransactRequestInfo request = UnpackRequest(key);
    const TransactionAnswer answer = ReadAnswer(request, xml);
    if (!answer.ok) Fail(E_FAIL, request.requestKey, answer.data, answer.errorText, ContextOf(request.Code()));

    if (const auto* write = request.Record<SqvFDT_FF_FmsWriteRequest>()) {
        HandleWriteResponse(request.requestKey, request.requestValue, HexBSTRToBytes(write->data).value());
    } else {
        DistributeReadResponse(request.requestKey, answer.data);
    }
}

void CqvFDT_FFH1ProtocolImpl::HandleMissingResponse(const VARIANT& key, AnswerLog::Number lastAnswerBefore) {
    const FFH1TransactRequestInfo request = UnpackRequest(key);
    ReportFailure(request.requestKey, request.requestValue,
                  ParameterError(request.requestKey, L"No response from the device!"), ContextOf(request.Code()));
    // As with a short answer, the value of an earlier read would pass for this one's; but not one that another request
    // of the record, sent later, has brought meanwhile. A write leaves the values as they were: nothing has been learnt
    // of the device.
    if (request.Code() != ServiceCode::FmsReadRequest) return;
    if (const auto record = FindRecord(request.requestKey))
        for (const SParameterAddress& member : record->members)
            if (!m_answers.BroughtAfter(member.id, lastAnswerBefore)) Attempt([&] { ForgetDeviceValue(member.id); });
}

void CqvFDT_FFH1ProtocolImpl::DistributeReadResponse(const VARIANT& id, const VARIANT& bytes) {
    constexpr const wchar_t* kContext = L" ReadRequest";
    const auto record = FindRecord(id);
    if (!record) Fail(E_INVALIDARG, id, bytes, ParameterError(id, L"Unknown parameter ID!"), kContext);
    if (bytes.vt != kByteArray) Fail(E_FAIL, id, bytes, ParameterError(id, L"Error distributing result!"), kContext);

    const auto pdu = BytesOf(bytes);
    bool decoding = true, taken = true;
    for (const SParameterAddress& member : record->members) {
        CFdtVariant value;
        if (decoding && member.field.FitsIn(pdu.size()))
            decoding = SUCCEEDED(Attempt([&] { value = ReadParameterFromPdu(member, pdu); }));
        // A short answer is no error, so the value of an earlier read would pass for this one's.
        if (value.IsEmpty())
            ForgetDeviceValue(member.id);
        else
            taken &= SUCCEEDED(Attempt([&] { ReportValue(member.id, value); }));
    }
    // A value that the parameter model refused leaves an earlier read's in its place.
    if (!taken) Fail(E_FAIL, id, bytes, ParameterError(id, L"Error distributing result!"), kContext);
}

void CqvFDT_FFH1ProtocolImpl::HandleWriteResponse(const VARIANT& id, const VARIANT& value, std::span<const BYTE> pdu) {
    const auto record = FindRecord(id);
    if (!record) Fail(E_INVALIDARG, id, value, ParameterError(id, L"Unknown parameter address!"), L" WriteRequest");

    // The other members are names for the same bits, so what they held before is gone.
    const ULONG written = VariantToULong(id);
    for (const SParameterAddress& member : record->members) {
        Attempt([&] {
            ReportValue(member.id, member.id == written ? CFdtVariant(value) : ReadParameterFromPdu(member, pdu));
        });
    }
}

void CqvFDT_FFH1ProtocolImpl::ReportValue(ULONG id, const VARIANT& value) {
    const auto handler = Handler(E_UNEXPECTED);
    const CFdtVariant parameter(id);
    // Brought before the model is told: it tells the open controls, which may pump messages, and a read's time-out
    // that comes there must not forget this value.
    const AnswerLog::Mark mark = m_answers.Brought(id);
    if (const HRESULT result = handler->SetDeviceParameterResult(VARIANT_TRUE, parameter, value, nullptr);
        FAILED(result)) {
        m_answers.TakeBack(mark);
        Throw(result);
    }
}

void CqvFDT_FFH1ProtocolImpl::ReportFailure(const VARIANT& id, const VARIANT& value, const std::wstring& text,
                                            const wchar_t* context) {
    std::wstring description;
    Attempt([&] { description = DescribeParameter(id, context); });
    Handler(E_UNEXPECTED)->SetDeviceParameterResult(VARIANT_FALSE, id, value, Bstr(text + description));
}

void CqvFDT_FFH1ProtocolImpl::Fail(HRESULT code, const VARIANT& id, const VARIANT& value, const std::wstring& text,
                                   const wchar_t* context) {
    ReportFailure(id, value, text, context);
    Throw(code);
}

// Throws for a parameter without an FMS address.
std::wstring CqvFDT_FFH1ProtocolImpl::DescribeParameter(const VARIANT& id, const wchar_t* context) {
    const ULONG number = VariantToULong(id);
    const FmsAddress address = GetFmsAddress(VariantToBSTR(GetInfo(number, PARINFO_ADDRESS)));
    const auto record = FindRecord(id);
    const auto name = TranslatedParameterText(Handler().Get(), number, L"Name");
    return FormatBSTR(L"%s Parameter: %s Index=%d, SubIndex=%d, BitOffset=%d", context, name.value_or(L""),
                      address.index, address.subIndex.value_or(0), record ? record->Member(number).field.offset : 0);
}
