#include "dtm/translation/ParameterTexts.h"

#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/Enumerations.h"
#include "support/VariantArrays.h"
#include "support/VariantConversion.h"

namespace {

// Nothing when the attribute names no parameter of the DTM.
std::optional<ParameterId> ParameterOf(const TranslationNode& element, std::wstring_view attribute,
                                       const CqvFDT_ParameterHandlerImpl& parameters) {
    const std::wstring* text = element.Attribute(attribute);
    const auto id = text ? TryConvert<ParameterId>(CFdtVariant(*text)) : std::nullopt;
    return id && parameters.HasParameter(*id) ? id : std::nullopt;
}

std::wstring DescriptionElement(LONG id, const std::wstring& text) {
    return FormatBSTR(L"<Description id=\"%d\">%s</Description>", id, EscapeXmlAttributeText(text));
}

void TranslateEnumeration(const TranslationNode& enumeration, std::wstring_view languageCode, ParameterId id,
                          CqvFDT_ParameterHandlerImpl& parameters) {
    const auto text = [&](const std::wstring& path) { return enumeration.Text(path, languageCode); };
    const CFdtVariant list = parameters.GetMember(id, PARINFO_ENUMERATION);
    std::vector<std::wstring> entries(GetBSTRArrayCount(list));
    std::wstring descriptions;
    for (size_t index = 0; index < entries.size(); ++index) {
        EnumEntry entry = GetEnumEntry(list, index);
        if (entry.text.empty() && id != par::DeviceType) entry.text = FormatBSTR(L"EnumValue = %d", entry.value);
        const std::wstring path = FormatBSTR(L"EnumerationEntry[@id=\"%d\"]", entry.value);
        entries[index] = FormatBSTR(L"%ld;%s", entry.value, text(path + L"/Label").value_or(entry.text));
        if (const auto description = text(path + L"/Description"))
            descriptions += DescriptionElement(entry.value, *description);
    }

    parameters.SetMember(id, PARINFO_ENUMERATION, MakeTextArray(entries));
    if (const auto label = text(L"Label"); label && !label->empty()) parameters.SetMember(id, PARINFO_NAME, *label);
    parameters.SetMember(
        id, PARINFO_DESCRIPTOR,
        FormatBSTR(L"<Enumeration id=\"%d\">%s<EnumerationEntries>%s</EnumerationEntries></Enumeration>", id,
                   DescriptionElement(id, text(L"Description").value_or(L"")), descriptions));
}

}  // namespace

void ApplyParameterTexts(const TranslationNode& document, std::wstring_view languageCode,
                         CqvFDT_ParameterHandlerImpl& parameters) {
    for (const TranslationNode* element : document.Select(L"localization/DTM/ParameterList/Parameter")) {
        const auto id = ParameterOf(*element, L"parId", parameters);
        if (!id) continue;
        if (const auto name = element->Text(L"Name", languageCode)) parameters.SetMember(*id, PARINFO_NAME, *name);
        if (const auto description = element->Text(L"Description", languageCode))
            parameters.SetMember(*id, PARINFO_DESCRIPTOR, *description);
    }
}

void ApplyEnumerationTexts(const TranslationNode& document, std::wstring_view languageCode,
                           CqvFDT_ParameterHandlerImpl& parameters) {
    for (const TranslationNode* element : document.Select(L"localization/DTM/EnumerationList/Enumeration")) {
        const auto id = ParameterOf(*element, L"id", parameters);
        if (!id) continue;
        const ULONG kind = VariantToULong(parameters.GetMember(*id, PARINFO_VALUE_KIND));
        if (kind == VALUE_KIND_ENUM || kind == VALUE_KIND_BITENUM)
            TranslateEnumeration(*element, languageCode, *id, parameters);
    }
}
