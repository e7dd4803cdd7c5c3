#include "parameters/PrivateProperties.h"

#include "parameters/VarTypeText.h"
#include "support/DisplayText.h"
#include "support/VarTypes.h"
#include "support/xml/XmlBuilding.h"

namespace {

constexpr std::wstring_view kRoot = L"PrivateProperties";
constexpr std::wstring_view kNoProperties = L"<PrivateProperties> </PrivateProperties>";

XmlNode FindProperty(const XmlDocument& document, std::wstring_view name) {
    for (const XmlNode& property : SelectNodes(document, L"PrivateProperties/Property")) {
        if (GetXmlValueBSTROpt(property, L"@name") == name) return property;
    }
    return nullptr;
}

std::optional<VARTYPE> TypeOf(const XmlNode& property) {
    const auto name = GetXmlValueBSTROpt(property, L"@type");
    return name ? std::optional(ParseVarTypeName(*name)) : std::nullopt;
}

bool HasChildren(const XmlNode& node) {
    VARIANT_BOOL has = VARIANT_FALSE;
    ThrowIfFailed(node->hasChildNodes(&has));
    return has != VARIANT_FALSE;
}

}  // namespace

std::optional<CFdtVariant> ReadPrivateProperty(std::wstring_view properties, std::wstring_view name) {
    const XmlNode property = FindProperty(LoadXmlString(properties), name);
    if (!property) return std::nullopt;
    if (HasChildren(property)) return CFdtVariant(XmlOf(property));

    const auto type = TypeOf(property);
    if (XmlNodeExists(property, L"@value")) return GetXmlNodeValue(property, L"@value", type.value_or(VT_BSTR));
    return type ? std::optional(CFdtVariant()) : std::nullopt;
}

std::optional<std::wstring> WithPrivateProperty(std::wstring_view properties, std::wstring_view name,
                                                CFdtVariant value) {
    const XmlDocument document = LoadXmlString(properties.empty() ? kNoProperties : properties);
    if (!XmlNodeExists(document, kRoot)) return std::nullopt;

    if (const XmlNode property = FindProperty(document, name)) {
        if (const VARTYPE type = TypeOf(property).value_or(VT_EMPTY); type != VT_EMPTY) value.ChangeType(type);
        if (XmlNodeExists(property, L"@value")) XmlSetAttribute(property, L"value", VariantToDisplayText(value));
    } else {
        const XmlNode added = XmlAppendElement(document, kRoot, L"Property");
        XmlSetAttribute(added, L"name", name);
        XmlSetAttribute(added, L"value", VariantToDisplayText(value));
        XmlSetAttribute(added, L"type", VarTypeToText(value.vt));
    }
    return XmlOf(document);
}
