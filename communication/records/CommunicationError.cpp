#include "communication/records/CommunicationError.h"

#include "communication/records/RecordLayout.h"
#include "platform/Text.h"
#include "support/DisplayText.h"
#include "support/Hex.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr const wchar_t* kErrorPath = L"FDT/fdt:CommunicationError";

}  // namespace

bool HasCommunicationError(const XmlNode& document) {
    return XmlNodeExists(document, kErrorPath);
}

void FDT::SqvFDT_FDT_CommunicationError::ReadFromDocument(const XmlNode& document) {
    if (!document) Throw(E_INVALIDARG);
    const XmlNode error = RequireNode(document, kErrorPath);
    communicationError = GetXmlValueBSTROpt(error, L"@communicationError").value_or(communicationError);
    tag = GetXmlValueBSTR(error, L"@tag");
    errorCode = GetXmlValueBSTROpt(error, L"@errorCode");
    descriptor = GetXmlValueBSTROpt(error, L"@descriptor");
}

bool FDT::SqvFDT_FDT_CommunicationError::Serialize(PackedFields& fields) {
    return fields.Exchange(communicationError, tag) && ExchangeAlways(fields, errorCode) &&
           ExchangeAlways(fields, descriptor);
}

std::optional<SCommunicationErrorText> ReadCommunicationErrorText(const XmlNode& document) {
    const XmlNode error = SelectNode(document, kErrorPath);
    if (!error) return std::nullopt;
    RequireNode(error, L"@communicationError");

    SCommunicationErrorText text;
    text.tag = GetXmlValueBSTR(error, L"@tag");
    if (XmlNodeExists(error, L"@errorCode")) {
        text.errorCode = ByteArrayToHexBSTR(GetXmlNodeValue(error, L"@errorCode", kByteArray));
    }
    text.descriptor = GetXmlValueBSTROpt(error, L"@descriptor").value_or(L"");
    return text;
}

std::wstring FormatKeyedMessage(const std::wstring& title, const VARIANT& key, const std::wstring& message) {
    const std::wstring keyText = VariantToDisplayText(key);
    return keyText.empty() ? FormatBSTR(L"%s: %s", title, message)
                           : FormatBSTR(L"%s ( %s ): %s", title, keyText, message);
}
