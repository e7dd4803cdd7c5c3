#pragma once

#include <optional>
#include <string>

#include "support/qvVAPacker.h"
#include "support/xml/XmlDocument.h"

bool HasCommunicationError(const XmlNode& document);

namespace FDT {

// The channel's negative answer to any request.
struct SqvFDT_FDT_CommunicationError final : CqvVAPacker {
    std::wstring communicationError;
    std::wstring tag;
    std::optional<std::wstring> errorCode;
    std::optional<std::wstring> descriptor;

    // Throws E_INVALIDARG without a document, and E_FAIL when it has no error with a tag.
    void ReadFromDocument(const XmlNode& document);

    bool Serialize(PackedFields& fields) override;
};

}  // namespace FDT

// What is kept of a communication error in a connect or disconnect response.
struct SCommunicationErrorText {
    std::wstring tag;
    std::wstring errorCode;  // upper-case hexadecimal
    std::wstring descriptor;
};

// Nothing when the document reports no error. Throws for an error that is incomplete or whose code is no byte string.
std::optional<SCommunicationErrorText> ReadCommunicationErrorText(const XmlNode& document);

// "title ( key ): message", or "title: message" for a key that has no display text.
std::wstring FormatKeyedMessage(const std::wstring& title, const VARIANT& key, const std::wstring& message);
