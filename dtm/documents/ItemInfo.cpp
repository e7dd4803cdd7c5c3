#include "dtm/documents/ItemInfo.h"

#include "dtm/DtmContext.h"
#include "dtm/documents/ItemList.h"
#include "interfaces/Communication.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/Enumerations.h"
#include "support/FdtNames.h"
#include "support/VariantConversion.h"

namespace {

constexpr wchar_t kItemInfo[] =
    L"<DtmItemInfo fdt:id=\"%d\" fdt:name=\"%s\" fdt:dataType=\"%s\" itemType=\"specific\" "
    L"%s>\n%s%s%s%s</DtmItemInfo>\n";
constexpr wchar_t kUnitByName[] =
    L"\t<UnitDescription>\n\t\t<fdt:EnumeratorEntry index=\"%d\" name=\"%s\"/>\n\t</UnitDescription>\n";
constexpr wchar_t kUnitByItem[] = L"\t<UnitDescription>\n\t\t<ItemReference fdt:idref=\"%d\"/>\n\t</UnitDescription>\n";
constexpr wchar_t kRange[] =
    L"\t<RangeDescriptions>\n\t\t<RangeDescription>\n"
    L"\t\t\t<LowerRangeDescription>\n\t\t\t\t%s\n\t\t\t</LowerRangeDescription>\n"
    L"\t\t\t<UpperRangeDescription>\n\t\t\t\t%s\n\t\t\t</UpperRangeDescription>\n"
    L"\t\t</RangeDescription>\n\t</RangeDescriptions>\n";

bool IsItem(const ParInfo& parameter, ItemAccess access) {
    return parameter.m_lExportOptions & static_cast<ULONG>(access);
}

// Only what differs from the schema's defaults.
std::wstring AccessAttributes(const ParInfo& parameter) {
    std::wstring attributes;
    if (!parameter.m_bsDescriptor.empty())
        attributes += FormatBSTR(L" fdt:descriptor=\"%s\"", EscapeXmlAttributeText(parameter.m_bsDescriptor));
    if (!parameter.Has(PARAM_DEVICE_READ)) attributes += L" fdt:readAccess=\"0\"";
    if (parameter.Has(PARAM_DEVICE_WRITE)) attributes += L" fdt:writeAccess=\"1\"";
    return attributes;
}

std::wstring ProtocolText(DtmContext& dtm, ParameterId id) {
    Bstr text;
    if (const auto protocol = dtm.Self<IqvFdtCommClientParameterProtocol>())
        protocol->GetParameterProtocolText(CFdtVariant(id), text.Receive());
    return text.Text();
}

std::wstring NamedUnit(size_t index, const std::wstring& name) {
    return FormatBSTR(kUnitByName, static_cast<int>(index), EscapeXmlAttributeText(name));
}

std::wstring UnitDescription(const CqvFDT_ParameterHandlerImpl& parameters, const CFdtVariant& unit) {
    if (unit.vt == VT_BSTR) return NamedUnit(0, TextOf(unit.bstrVal));
    if (unit.vt != VT_UI4 || !parameters.HasParameter(unit.ulVal)) return {};

    const ParInfo source = parameters.GetResolvedParameterInfo(unit.ulVal);
    if (IsItem(source, ItemAccess::Instance)) return FormatBSTR(kUnitByItem, unit.ulVal);
    if (source.m_vtDataType == VT_BSTR) return NamedUnit(0, VariantToBSTR(source.m_vValue));
    if (!(source.m_eValueKind & VALUE_KIND_ENUM)) return {};

    const CFdtVariant& value = source.m_vValue;
    const auto code = value.vt == VT_BOOL ? LONG{value.boolVal != VARIANT_FALSE} : TryConvert<LONG>(value);
    const auto entry = code ? FindEnumEntryByValue(source.m_vEnumeration, *code) : std::nullopt;
    return entry ? NamedUnit(entry->index, entry->text) : std::wstring();
}

std::wstring RangeDescription(const ParInfo& parameter) {
    if (parameter.m_eValueKind == VALUE_KIND_ENUM || parameter.m_eValueKind == VALUE_KIND_BITENUM) return {};
    if (parameter.m_vMin.vt == parameter.m_vMax.vt && IsEqualVariant(parameter.m_vMin, parameter.m_vMax)) return {};
    const auto lower = WriteFdtValueData(parameter.m_vMin);
    const auto upper = WriteFdtValueData(parameter.m_vMax);
    return lower && upper ? FormatBSTR(kRange, *lower, *upper) : std::wstring();
}

}  // namespace

std::wstring BuildItemInfo(DtmContext& dtm, const ParInfo& parameter) {
    return FormatBSTR(kItemInfo, parameter.m_lId, EscapeXmlAttributeText(parameter.m_bsName),
                      VarTypeToDataTypeName(parameter.m_vtDataType).name, AccessAttributes(parameter),
                      ProtocolText(dtm, parameter.m_lId), ItemKindElements(parameter.m_eItemKind),
                      UnitDescription(dtm.ParameterHandler(), parameter.m_vUnit), RangeDescription(parameter));
}

std::wstring BuildItemInfoList(DtmContext& dtm, ItemAccess access) {
    std::wstring items;
    for (const ParInfo& parameter : dtm.ParameterHandler().Records())
        if (IsItem(parameter, access) && !parameter.Has(PARAM_INVALID))
            Attempt([&] { items += BuildItemInfo(dtm, parameter); });
    return ItemDocument(L"DtmItemInfoList", items) + L"\n";
}
