#include "dtm/documents/ExportedVariables.h"

#include "dtm/documents/DataSetValidity.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/FdtNames.h"
#include "support/Tokens.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlBuilding.h"

namespace {

constexpr wchar_t kParameterNamespace[] = L"x-schema:DTMParameterSchema.xml";
constexpr wchar_t kGroupElement[] = L"fdt:DtmVariables";
constexpr wchar_t kGroupSeparators[] = L" .,:;/";

enum class ExportForm : ULONG { None, Display, Variant, Undefined };
constexpr ULONG kExportFormMask = 0x3;  // of a parameter's export options

ExportForm ExportFormOf(const ParInfo& parameter) {
    return static_cast<ExportForm>(parameter.m_lExportOptions & kExportFormMask);
}

bool IsWritable(const ParInfo& parameter) {
    return parameter.Has(parameter.InDevice() ? PARAM_DEVICE_WRITE : PARAM_OFFLINE_WRITE);
}

XmlNode FirstNamed(const std::vector<XmlNode>& elements, const std::wstring& name) {
    for (const XmlNode& element : elements)
        if (GetXmlValueBSTROpt(element, L"@name") == name) return element;
    return nullptr;
}

XmlNode AppendNamed(const XmlNode& parent, const wchar_t* elementName, const std::wstring& name) {
    XmlNode element = XmlAppendNamespacedChild(parent, elementName, kDataTypesNamespace);
    XmlSetAttribute(element, L"name", name);
    return element;
}

// Makes the groups of the path that are not there yet.
XmlNode GroupAt(XmlNode group, std::wstring path) {
    while (!path.empty()) {
        const std::wstring name = SplitFirstToken(path, kGroupSeparators);
        const XmlNode existing = FirstNamed(SelectNodes(group, kGroupElement), name);
        group = existing ? existing : AppendNamed(group, kGroupElement, name);
    }
    return group;
}

void WriteExportedVariable(const XmlNode& group, const ParInfo& parameter) {
    const XmlNode variable = AppendNamed(group, L"fdt:DtmVariable", parameter.m_bsStrId);
    if (!parameter.m_bsName.empty()) XmlSetAttribute(variable, L"descriptor", parameter.m_bsName);

    const XmlNode value = XmlAppendNamespacedChild(variable, L"fdt:Value", kDataTypesNamespace);
    XmlSetAttribute(value, L"readAccess", L"1");  // no other parameter is exported
    XmlSetAttribute(value, L"writeAccess", IsWritable(parameter) ? L"1" : L"0");
    if (ExportFormOf(parameter) == ExportForm::Display) {
        // As text, because the DOM would let through characters that XML cannot hold.
        const std::wstring text = VariantToBSTR(Converted(parameter.m_vValue, VT_BSTR));
        XmlAppendParsedText(value, FormatBSTR(L"<fdt:Display xmlns:fdt=\"%s\" string=\"%s\"/>", kDataTypesNamespace,
                                              EscapeXmlAttributeText(text)));
    } else if (const auto variant = parameter.m_vValue.WriteFdtVariant()) {
        XmlAppendParsedText(value, *variant);
    }
}

CFdtVariant ReadVariable(const XmlNode& variable, ExportForm form) {
    if (form == ExportForm::Display) return GetXmlValueBSTR(variable, L"fdt:Value/fdt:Display/@string");
    CFdtVariant value;
    if (!value.ReadFdtVariant(RequireNode(variable, L"fdt:Value/fdt:Variant").Get())) Throw(E_FAIL);
    return value;
}

bool IsExported(const ParInfo& parameter) {
    return ExportFormOf(parameter) == ExportForm::Display || ExportFormOf(parameter) == ExportForm::Variant;
}

}  // namespace

bool WriteExportedVariables(const XmlDocument& document, const std::vector<ParInfo>& parameters) {
    const XmlNode variables =
        XmlAppendNamespacedElement(document, L"FDT/DtmDevice", L"ExportedVariables", kParameterNamespace);
    const XmlNode top = AppendNamed(variables, kGroupElement, L"ExportedVariables");
    bool any = false;
    for (const ParInfo& parameter : parameters)
        if (IsExported(parameter) && parameter.Has(PARAM_DEVICE_READ) && !parameter.Has(PARAM_INVALID))
            any |=
                SUCCEEDED(Attempt([&] { WriteExportedVariable(GroupAt(top, parameter.m_bsAttribute3), parameter); }));
    return any;
}

std::vector<std::pair<ParameterId, CFdtVariant>> ReadExportedVariables(const XmlDocument& document,
                                                                       const CqvFDT_ParameterHandlerImpl& parameters) {
    const auto variables = SelectNodes(document, L"FDT/DtmDevice/ExportedVariables/fdt:DtmVariables//fdt:DtmVariable");
    std::vector<std::pair<ParameterId, CFdtVariant>> values;
    for (const ParInfo& parameter : parameters.Records()) {
        if (!IsExported(parameter) || !IsWritable(parameter)) continue;
        if (const XmlNode variable = FirstNamed(variables, parameter.m_bsStrId))
            values.emplace_back(parameter.m_lId,
                                ValidatedValue(parameters, parameter, ReadVariable(variable, ExportFormOf(parameter))));
    }
    return values;
}
