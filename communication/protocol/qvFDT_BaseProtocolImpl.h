#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "communication/protocol/AddressTable.h"
#include "communication/protocol/AnswerLog.h"
#include "interfaces/Parameters.h"
#include "platform/ComPtr.h"
#include "platform/Text.h"
#include "support/FdtVariant.h"
#include "support/xml/XmlDocument.h"

// A document for the channel, and what must come back to the protocol together with the answer.
struct ProtocolRequest {
    std::wstring document;
    CFdtVariant key;
};

// The answer to a connect or a disconnect request.
struct ConnectionAnswer {
    HRESULT result = S_OK;  // a failure when the response could not be understood
    bool ok = false;        // connected, or disconnected
    std::wstring communicationReference{};
    std::wstring errorText{};
};

// The answer to a read or a write.
struct TransactionAnswer {
    CFdtVariant parameterId;
    bool ok = false;   // the device did what was asked
    CFdtVariant data;  // the bytes read; empty for a write
    std::wstring errorText;
};

// Knows where each device parameter lives on the bus, and turns values into PDUs and back. A derived class supplies the
// documents of its fieldbus. It never talks to the channel, is used on its owner's thread only, and throws ComError.
class CqvFDT_BaseProtocolImpl {
public:
    CqvFDT_BaseProtocolImpl(const CqvFDT_BaseProtocolImpl&) = delete;
    CqvFDT_BaseProtocolImpl& operator=(const CqvFDT_BaseProtocolImpl&) = delete;
    virtual ~CqvFDT_BaseProtocolImpl() = default;

    // The bus category: 36 characters, upper case, without braces. Empty after Terminate.
    const std::wstring& ProtocolId() const noexcept { return m_protocolId; }

    // The caller keeps the DTM alive until Terminate. False without a parameter handler; a second call does nothing.
    bool Init(IUnknown* dtm) noexcept;
    void Terminate() noexcept;

    // After a failure, the table holds the parameters before the offending one.
    void BuildAddressTable();

    virtual ProtocolRequest CreateConnectRequest() = 0;
    virtual ProtocolRequest CreateDisconnectRequest(const std::wstring& reference) = 0;
    virtual ConnectionAnswer ParseConnectResponse(const std::wstring& xml) = 0;
    virtual ConnectionAnswer ParseDisconnectResponse(const std::wstring& xml, const std::wstring& reference) = 0;

    // Both throw E_POINTER for a parameter without an address. A value that does not convert to the parameter's type is
    // refused; an empty one stands for the data-set value or the device value, as useDataSetValues says.
    virtual ProtocolRequest CreateReadRequest(const VARIANT& id, const std::wstring& reference) = 0;
    virtual ProtocolRequest CreateWriteRequest(const VARIANT& id, const VARIANT& value, const std::wstring& reference,
                                               bool useDataSetValues) = 0;

    // One request for each record that the list touches. It is empty, and to be skipped, where the parameter that
    // stands for the record lacks the access right.
    std::vector<ProtocolRequest> CreateReadRequests(const VARIANT& listKey, const std::wstring& reference);
    std::vector<ProtocolRequest> CreateWriteRequests(const VARIANT& listKey, const std::wstring& reference,
                                                     bool useDataSetValues);

    // The document of any packed request. The reference is the channel connection's, for the services that use it.
    virtual std::wstring CreateTransactRequestDocument(const VARIANT& key, const std::wstring& reference) = 0;

    // Tells nobody. Throws only for a key or a document that cannot be read.
    virtual TransactionAnswer ParseTransactionResponse(const VARIANT& key, const std::wstring& xml) = 0;

    // Reports the values or the failure to the parameter model, which may pump messages. Throws for a failure.
    virtual void HandleTransactionResponse(const VARIANT& key, const std::wstring& xml) = 0;
    // Reports to the parameter model that the request was given up unanswered, and takes back no value that came with
    // an answer after lastAnswerBefore, the last one before the request was sent. May pump messages.
    virtual void HandleMissingResponse(const VARIANT& key, AnswerLog::Number lastAnswerBefore) = 0;

    // The last answer in which the device did what was asked, of all that the protocol has read.
    AnswerLog::Number LastAnswer() const noexcept { return m_answers.Last(); }

    // Requests whose form a protocol defines for itself. Both throw E_NOTIMPL unless it does.
    virtual ProtocolRequest CreateGenericRequest(const VARIANT& request, const VARIANT& parameter,
                                                 const std::wstring& reference);
    virtual CFdtVariant HandleGenericResponse(const VARIANT& key, const std::wstring& xml,
                                              const std::wstring& reference);

    // The content of the BusInformation element of the parameter document, and its way back into the data set.
    virtual std::wstring GetBusInformation() = 0;
    virtual void SetBusInformation(IUnknown* parameterDocument) = 0;

    // Facts that a protocol defines for itself. Both throw E_INVALIDARG for a kind that it does not know.
    virtual CFdtVariant GetInformation(const VARIANT& kind, const VARIANT& value);
    virtual void GetInformationEx(const VARIANT& kind, const VARIANT& value, const VARIANT& extra);

    // What the protocol adds to a parameter's item description; by default nothing.
    virtual std::optional<std::wstring> GetParameterProtocolText(const XmlDocument& address, const VARIANT& id);

    // As the list holds them: an array of ids, or VT_EMPTY.
    CFdtVariant GetListParameters(const VARIANT& listKey) const;

    // One parameter's value out of the bytes of its record. Throws E_INVALIDARG when they are too few.
    CFdtVariant ExtractParameterValue(const VARIANT& id, const VARIANT& bytes) const;

    // Reverses each number in a buffer that is laid out as the parameter's type information says.
    void ConvertByteOrder(const VARIANT& id, std::span<BYTE> buffer) const;

    // To the DTM's trace.
    template <class... Arguments>
    void Trace(const wchar_t* format, const Arguments&... arguments) const {
        TraceText(FormatBSTR(format, arguments...));
    }

protected:
    explicit CqvFDT_BaseProtocolImpl(std::wstring busCategory) : m_protocolId(std::move(busCategory)) {}

    struct RecordPdu {
        std::wstring hex;
        CFdtVariant value;  // the parameter's, as it goes to the device
    };
    RecordPdu BuildRecordPdu(const SProtocolRecord& record, ULONG id, const VARIANT& value,
                             bool useDataSetValues) const;
    CFdtVariant ReadParameterFromPdu(const SParameterAddress& parameter, std::span<const BYTE> pdu) const;

    // A copy, so that it outlives a table that is built anew while the parameter model is being told of a result.
    std::optional<SProtocolRecord> FindRecord(const VARIANT& id) const;

    bool IsInitialized() const noexcept { return m_handler != nullptr; }
    // Throws the given code before Init and after Terminate.
    ComPtr<IqvFdtParameterHandler4> Handler(HRESULT missing = E_NOINTERFACE) const;
    CFdtVariant GetInfo(ULONG id, ULONG mask) const;
    CFdtVariant GetDataSetValue(ULONG id) const;
    void ForgetDeviceValue(ULONG id) const;

    AnswerLog m_answers;

private:
    void TraceText(const std::wstring& text) const;

    XmlNode GetProtocolAddress(ULONG id) const;
    BitField GetBitPosition(ULONG id, const XmlNode& address) const;
    ULONG GetParameterBitSize(ULONG id) const;
    bool IsDeviceParameter(ULONG id) const;

    XmlDocument GetTypeInformation(ULONG id) const;
    std::optional<std::wstring> GetTypeInformationValue(ULONG id, const wchar_t* query) const;
    VARTYPE GetBusType(ULONG id) const;
    CFdtVariant WriteParameterToPdu(const SParameterAddress& parameter, const VARIANT& value,
                                    std::span<BYTE> pdu) const;
    CFdtVariant GetStoredValue(ULONG id, bool useDataSetValues) const;

    std::vector<ULONG> GetRecordParameters(const VARIANT& listKey) const;
    bool HasAccess(ULONG id, ULONG flag) const;

    std::wstring m_protocolId;
    IqvFdtParameterHandler4* m_handler = nullptr;  // not counted: the DTM owns a protocol object itself
    AddressTable m_table;
};
