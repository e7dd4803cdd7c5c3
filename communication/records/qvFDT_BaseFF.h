#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "communication/records/ServiceCode.h"
#include "support/qvVAPacker.h"
#include "support/xml/XmlDocument.h"

class RecordLayout;

// Base of the records that stand for one element of an FF H1 document. A record only describes its layout; packing,
// writing and reading all follow from that. Texts are held plain and are escaped on writing.
class SqvFDT_BaseFF : public CqvVAPacker {
public:
    // With its prefix.
    std::wstring_view ElementName() const;

    // Nothing when a required part is missing, or an enumeration value has no name.
    std::optional<std::wstring> ToXml() const { return Write({}); }

    // From the first child of that name. False when there is none, or when it lacks a required part; members read until
    // then keep their new values.
    bool FromXml(const XmlNode& parent);
    virtual bool ReadFromNode(const XmlNode& element);

protected:
    ~SqvFDT_BaseFF() = default;

    virtual RecordLayout Layout() = 0;
    std::optional<std::wstring> Write(std::wstring_view communicationReference) const;

private:
    bool Serialize(PackedFields& fields) final;
    RecordLayout LayoutForWriting() const;
};

// A request or a response: the one child of a transaction document's root.
class SqvFDT_TransactTypeFF : public SqvFDT_BaseFF {
public:
    virtual ServiceCode Code() const noexcept = 0;

    // The query that selects the record's element in a document.
    std::wstring ElementPath() const;

    // Also nothing for an empty reference.
    virtual std::optional<std::wstring> ToXml(std::wstring_view communicationReference) const;

    // The element's communication reference; nothing when the document does not hold this record.
    std::optional<std::wstring> FromXml(const XmlNode& document);

protected:
    ~SqvFDT_TransactTypeFF() = default;
};

template <ServiceCode code>
class ServiceRecord : public SqvFDT_TransactTypeFF {
public:
    static constexpr ServiceCode kCode = code;
    ServiceCode Code() const noexcept final { return code; }

protected:
    ~ServiceRecord() = default;
};
