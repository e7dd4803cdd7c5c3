#include "communication/records/MemberForms.h"

#include "platform/Text.h"

namespace {

constexpr const wchar_t* kDataElement = L"fdt:CommunicationData";
constexpr AttributeForm kDataAttribute{L"byteArray"};

}  // namespace

std::wstring AttributeForm::WriteText(std::wstring_view text) const {
    return FormatBSTR(L"%s=\"%s\"", name, EscapeXmlAttributeText(text));
}

bool ChildForm::Read(const XmlNode& element, SqvFDT_BaseFF& record) const {
    if (position == 0) return record.FromXml(element);
    const auto children = SelectNodes(element, record.ElementName());
    return position < children.size() && record.ReadFromNode(children[position]);
}

std::optional<std::wstring> CommunicationDataForm::Write(const std::wstring& hex) const {
    return FormatBSTR(L"<%s %s />", kDataElement, kDataAttribute.WriteText(hex));
}

bool CommunicationDataForm::Read(const XmlNode& element, std::wstring& hex) const {
    const XmlNode child = SelectNode(element, kDataElement);
    return child && kDataAttribute.Read(child, hex);
}
