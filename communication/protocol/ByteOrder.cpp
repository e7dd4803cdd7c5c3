#include "communication/protocol/ByteOrder.h"

#include <algorithm>

#include "communication/protocol/BitField.h"
#include "support/xml/XmlQuery.h"

namespace {

// Sizes and positions come from a document, so their sums must not wrap round into the buffer.
ULONG CheckedBits(ULONGLONG bits) {
    if (bits > ULONG_MAX) Throw(E_INVALIDARG);
    return static_cast<ULONG>(bits);
}

ULONG BitPositionOf(const XmlNode& type) {
    return GetXmlValueUI4Opt(type, L"@bitPosition").value_or(0);
}

// 0 when it is unknown.
ULONG GetTypeBitSize(const XmlNode& type) {
    if (const auto length = GetXmlValueUI4Opt(type, L"@bitLength")) return *length;
    const std::wstring kind = NameOf(type);
    const auto children = SelectNodes(type, L"*");
    if ((kind != L"Struct" && kind != L"Array") || children.empty()) return 0;

    const XmlNode& last = children.back();
    if (children.size() > 1 && !XmlNodeExists(last, L"@bitPosition")) return 0;
    const ULONGLONG size = GetTypeBitSize(last);
    if (size == 0) return 0;
    const ULONGLONG count = kind == L"Array" ? GetXmlValueUI4Opt(type, L"@elementCount").value_or(0) : 1;
    return CheckedBits(CheckedBits(size + BitPositionOf(last)) * count);
}

ULONG RequireBitSize(const XmlNode& type) {
    const ULONG size = GetTypeBitSize(type);
    if (size == 0) Throw(E_UNEXPECTED);
    return size;
}

void Reverse(const XmlNode& type, std::span<BYTE> buffer, ULONG offset);

void ReverseSimple(const XmlNode& type, std::span<BYTE> buffer, ULONG offset) {
    const BitField field{offset, RequireBitSize(type)};
    if (field.length % CHAR_BIT != 0 || field.length == CHAR_BIT) return;
    CByteBuffer bytes = field.ReadFrom(buffer);
    std::ranges::reverse(bytes);
    field.WriteTo(buffer, std::move(bytes));
}

void ReverseArray(const XmlNode& type, std::span<BYTE> buffer, ULONG offset) {
    const auto children = SelectNodes(type, L"*");
    if (children.size() != 1) Throw(E_UNEXPECTED);
    const ULONGLONG size = RequireBitSize(children.front());
    const ULONG count = GetXmlValueUI4(type, L"@elementCount");
    if (!BitField{offset, CheckedBits(count * size)}.FitsIn(buffer.size())) Throw(E_INVALIDARG);
    for (ULONG element = 0; element < count; ++element) {
        Reverse(children.front(), buffer, CheckedBits(offset + element * size));
    }
}

void ReverseStruct(const XmlNode& type, std::span<BYTE> buffer, ULONG offset) {
    const auto children = SelectNodes(type, L"*");
    if (children.empty()) Throw(E_POINTER);
    // Members are placed either from the start of the buffer or from the start of their structure.
    const ULONGLONG base = BitPositionOf(children.front()) < offset ? offset : 0;
    for (const XmlNode& child : children) Reverse(child, buffer, CheckedBits(base + BitPositionOf(child)));
}

void Reverse(const XmlNode& type, std::span<BYTE> buffer, ULONG offset) {
    const std::wstring kind = NameOf(type);
    if (kind == L"Struct") ReverseStruct(type, buffer, offset);
    if (kind == L"Array") ReverseArray(type, buffer, offset);
    if (kind == L"Simple") ReverseSimple(type, buffer, offset);
}

}  // namespace

void ReverseByteOrder(const XmlNode& typeInformation, std::span<BYTE> buffer) {
    for (const wchar_t* root : {L"TypeInformation/Struct", L"TypeInformation/Array", L"TypeInformation/Simple"}) {
        if (const XmlNode type = SelectNode(typeInformation, root)) return Reverse(type, buffer, BitPositionOf(type));
    }
    Throw(E_POINTER);
}
