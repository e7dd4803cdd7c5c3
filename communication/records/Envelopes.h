#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "communication/records/CommunicationError.h"
#include "communication/records/qvFDT_BaseFF.h"

// The channel's three kinds of request, each with its document, and the answer to a transaction. Every reader throws
// E_INVALIDARG without a document, and E_FAIL for one that does not hold what it looks for.

struct FFH1ConnectRequestInfo final : CqvVAPacker {
    std::wstring systemTag;

    static std::wstring GetRequestDocument();
    // The system tag is optional, so any document will do.
    void Init(const XmlNode& document);

    bool Serialize(PackedFields&) override { return true; }
};

struct FFH1DisconnectRequestInfo final : CqvVAPacker {
    std::wstring communicationReference;

    static std::wstring GetRequestDocument(std::wstring_view reference);
    void FromXml(const XmlNode& document);

    bool Serialize(PackedFields&) override { return true; }
};

// The communication reference that the response names.
std::wstring ReadDisconnectResponse(const XmlNode& document);

// One service record with its communication reference. Copies share the record, which never changes.
class TransactionEnvelope : public CqvVAPacker {
public:
    std::wstring transactionReference;

    ServiceCode Code() const noexcept { return m_code; }
    bool HasRecord() const noexcept { return m_record != nullptr; }

    // Null when the envelope holds another record, or none.
    template <std::derived_from<SqvFDT_TransactTypeFF> Service>
    const Service* Record() const noexcept {
        return m_code == Service::kCode ? static_cast<const Service*>(m_record.get()) : nullptr;
    }

protected:
    ~TransactionEnvelope() = default;

    ServiceCode m_code = ServiceCode::None;
    std::shared_ptr<const SqvFDT_TransactTypeFF> m_record;
};

class FFH1TransactRequestInfo final : public TransactionEnvelope {
public:
    FFH1TransactRequestInfo() = default;

    template <std::derived_from<SqvFDT_TransactTypeFF> Service>
    FFH1TransactRequestInfo(Service record, std::wstring reference) {
        transactionReference = std::move(reference);
        m_code = Service::kCode;
        m_record = std::make_shared<Service>(std::move(record));
    }

    // The caller's own, kept until the answer comes: for a parameter, its id and the value being written.
    CFdtVariant requestKey;
    CFdtVariant requestValue;

    // Throws E_UNEXPECTED without a record, and E_FAIL for an incomplete record or an empty reference.
    std::wstring GetTransactionDocument() const;

    // Also throws E_UNEXPECTED for an empty reference.
    void FromXml(const XmlNode& document);

private:
    bool Serialize(PackedFields& fields) override;
};

class FFH1TransactResponseInfo final : public TransactionEnvelope {
public:
    // For ServiceCode::CommunicationError, which has neither a record nor a reference.
    FDT::SqvFDT_FDT_CommunicationError communicationError;

    void FromXml(const XmlNode& document);

private:
    bool Serialize(PackedFields& fields) override;
};
