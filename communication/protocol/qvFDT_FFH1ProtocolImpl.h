#pragma once

#include <map>
#include <span>
#include <string>

#include "communication/protocol/qvFDT_BaseProtocolImpl.h"
#include "interfaces/Fdt.h"
#include "parameters/FmsAddress.h"

class FFH1TransactRequestInfo;

// Parameters as FMS reads and writes. The key of a transaction is a packed FFH1TransactRequestInfo.
class CqvFDT_FFH1ProtocolImpl : public CqvFDT_BaseProtocolImpl {
public:
    CqvFDT_FFH1ProtocolImpl() : CqvFDT_BaseProtocolImpl(kFFH1BusCategory) {}

    ProtocolRequest CreateConnectRequest() override;
    ProtocolRequest CreateDisconnectRequest(const std::wstring& reference) override;
    ConnectionAnswer ParseConnectResponse(const std::wstring& xml) override;
    ConnectionAnswer ParseDisconnectResponse(const std::wstring& xml, const std::wstring& reference) override;

    ProtocolRequest CreateReadRequest(const VARIANT& id, const std::wstring& reference) override;
    ProtocolRequest CreateWriteRequest(const VARIANT& id, const VARIANT& value, const std::wstring& reference,
                                       bool useDataSetValues) override;
    std::wstring CreateTransactRequestDocument(const VARIANT& key, const std::wstring& reference) override;
    TransactionAnswer ParseTransactionResponse(const VARIANT& key, const std::wstring& xml) override;
    void HandleTransactionResponse(const VARIANT& key, const std::wstring& xml) override;
    void HandleMissingResponse(const VARIANT& key, AnswerLog::Number lastAnswerBefore) override;

    std::wstring GetBusInformation() override;
    void SetBusInformation(IUnknown* parameterDocument) override;

private:
    FmsAddress GetFmsAddress(const std::wstring& address);

    template <class Service>
    Service AddressedTo(const SProtocolRecord& record);

    static FFH1TransactRequestInfo UnpackRequest(const VARIANT& key);
    // Counts the answer when the device did what was asked.
    TransactionAnswer ReadAnswer(const FFH1TransactRequestInfo& request, const std::wstring& xml);
    void DistributeReadResponse(const VARIANT& id, const VARIANT& bytes);
    void HandleWriteResponse(const VARIANT& id, const VARIANT& value, std::span<const BYTE> pdu);

    // Throws when the parameter model does not take the value, which then counts as never brought.
    void ReportValue(ULONG id, const VARIANT& value);
    void ReportFailure(const VARIANT& id, const VARIANT& value, const std::wstring& text, const wchar_t* context);
    // Tells the parameter model, then throws the code.
    [[noreturn]] void Fail(HRESULT code, const VARIANT& id, const VARIANT& value, const std::wstring& text,
                           const wchar_t* context);
    std::wstring DescribeParameter(const VARIANT& id, const wchar_t* context);

    // By address text, so that each is parsed only once.
    std::map<std::wstring, FmsAddress> m_fmsAddresses;
};
