#include "parameters/ParametersText.h"

#include "parameters/VarTypeText.h"
#include "platform/Text.h"
#include "support/DisplayText.h"
#include "support/xml/XmlQuery.h"

std::wstring ParameterElement(const ParInfo& record) {
    return FormatBSTR(
        L"<Parameter \r\n\tid    =\"%lu\" \r\n\tstr_id=\"%s\" \r\n\tname  =\"%s\" \r\n\ttype  =\"%s\" \r\n"
        L"\tvalue =\"%s\" \r\n/> \r\n",
        record.m_lId, EscapeXmlAttributeText(record.m_bsStrId), EscapeXmlAttributeText(record.m_bsName),
        VarTypeToText(record.m_vValue.vt), EscapeXmlAttributeText(VariantToDisplayText(record.m_vValue)));
}

std::wstring ParametersText(const std::wstring& elements) {
    return elements.empty() ? elements : L"<PARAMETERS> \r\n" + elements + L"</PARAMETERS> \r\n";
}

ParametersDocument::ParametersDocument(const XmlDocument& document, const CParamCollection& parameters) {
    std::unordered_map<std::wstring, int> owners;
    for (const ParameterId id : parameters.Ids()) ++owners[parameters.At(id).m_bsStrId];

    for (const XmlNode& element : SelectNodes(document, L"PARAMETERS/Parameter")) {
        if (const auto id = GetXmlValueBSTROpt(element, L"@id")) m_byId.try_emplace(*id, element);
        const auto stringId = GetXmlValueBSTROpt(element, L"@str_id");
        if (stringId && owners[*stringId] == 1) m_byStringId.try_emplace(*stringId, element);
    }
}

XmlNode ParametersDocument::ElementFor(const ParInfo& record) const {
    if (const auto named = m_byStringId.find(record.m_bsStrId); named != m_byStringId.end()) return named->second;
    const auto numbered = m_byId.find(std::to_wstring(record.m_lId));
    return numbered != m_byId.end() ? numbered->second : nullptr;
}

std::optional<CFdtVariant> ParametersDocument::ValueFor(const ParInfo& record) const {
    const XmlNode element = ElementFor(record);
    if (!element || GetXmlValueBSTROpt(element, L"@type") != VarTypeToText(record.m_vtDataType)) return std::nullopt;
    std::optional<CFdtVariant> value;
    Attempt([&] { value = GetXmlNodeValue(element, L"@value", record.m_vtDataType); });
    return value;
}
