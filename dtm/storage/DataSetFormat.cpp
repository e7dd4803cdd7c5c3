#include "dtm/storage/DataSetFormat.h"

#include <cwchar>

#include "platform/Bstr.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "support/xml/XmlDocument.h"

namespace {

// A version text has the shape of a GUID: the format word, an option word and a reserved word, of which this DTM uses
// only the first, and a signature that must never change.
constexpr std::wstring_view kSignature = L"7D41B6E8}";
constexpr size_t kVersionLength = 38;
constexpr size_t kWordDigits = 8;

enum FormatBit : ULONG { kLegacyRecords = 1, kPrivateProperties = 2 };

}  // namespace

std::wstring GetDataSetVersionText(ParameterBlockFormat format) {
    ULONG word = WithFlag(0, kLegacyRecords, format.legacyRecords);
    word = WithFlag(word, kPrivateProperties, format.privateProperties);
    return FormatBSTR(L"{%08X-0000-0000-0000-0000", word).append(kSignature);
}

ParameterBlockFormat CheckDataSetVersionText(std::wstring_view text) {
    if (text.size() != kVersionLength || !text.ends_with(kSignature)) Throw(E_INVALIDARG);
    const ULONG word = std::wcstoul(std::wstring(text.substr(1, kWordDigits)).c_str(), nullptr, 16);
    return {.legacyRecords = (word & kLegacyRecords) != 0, .privateProperties = (word & kPrivateProperties) != 0};
}

// The text goes into the documents that the DTM gives the frame, which are parsed and written again on the way. Wine
// writes an escaped ampersand of a namespace back bare, so the text must also come through that.
void CheckDeviceTypeText(const std::wstring& element) {
    const XmlDocument document =
        LoadXmlString(LR"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)" + element + L"</FDT>");
    if (!document) Throw(E_FAIL);
    Bstr rewritten;
    ThrowIfFailed(document->get_xml(rewritten.Receive()));
    if (!LoadXmlString(rewritten.Text())) Throw(E_FAIL);
}
