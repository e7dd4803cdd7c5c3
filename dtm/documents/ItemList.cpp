#include "dtm/documents/ItemList.h"

#include <cmath>

#include "dtm/documents/DataSetValidity.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/FdtNames.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

constexpr wchar_t kValueElement[] = L"./fdt:Variant";

const wchar_t* ErrorElement(ItemError error) {
    switch (error) {
        case ItemError::NoLock: return L"<ItemErrorDescription itemErrorDescription=\"noLock\"/>";
        case ItemError::NoConnection: return L"<fdt:CommunicationError communicationError=\"noConnection\" tag=\"0\"/>";
        default: return L"<ItemErrorDescription itemErrorDescription=\"invalidValue\"/>";
    }
}

// A device can send a float that no number attribute can hold.
bool IsNoNumber(const VARIANT& value) {
    return (value.vt == VT_R4 && !std::isfinite(value.fltVal)) || (value.vt == VT_R8 && !std::isfinite(value.dblVal));
}

std::wstring Entry(const RequestedItem& item, const std::wstring& time, Quality quality, const std::wstring& content) {
    return FormatBSTR(
        L"\t<DtmItem fdt:id=\"%s\">\n\t\t<TimeStamp fdt:time=\"%s\"/>\n\t\t<Quality  qualityBits=\"%s\"/>\n"
        L"\t\t%s\t</DtmItem>\n",
        EscapeXmlAttributeText(item.IdText()), EscapeXmlAttributeText(time),
        quality == Quality::Good ? L"good" : L"bad", content);
}

}  // namespace

std::vector<RequestedItem> RequestedItem::AllIn(const XmlDocument& request, const wchar_t* query) {
    std::vector<RequestedItem> items;
    for (const XmlNode& element : SelectNodes(request, query))
        if (const auto id = GetXmlValueBSTROpt(element, L"@fdt:id")) items.push_back({element, *id});
    return items;
}

std::wstring RequestedItem::TimeText() const {
    return GetXmlValueBSTROpt(m_element, L"./TimeStamp/@fdt:time").value_or(L"");
}

bool RequestedItem::HasValue() const {
    return XmlNodeExists(m_element, kValueElement);
}

std::optional<ParInfo> RequestedItem::Parameter(const CqvFDT_ParameterHandlerImpl& parameters) const {
    std::optional<ParInfo> parameter;
    if (const auto id = TryConvert<ParameterId>(CFdtVariant(m_id)))
        Attempt([&] { parameter = parameters.GetResolvedParameterInfo(*id); });
    return parameter;
}

std::optional<CFdtVariant> RequestedItem::ValueFor(const ParInfo& parameter,
                                                   const CqvFDT_ParameterHandlerImpl& parameters) const {
    std::optional<CFdtVariant> checked;
    Attempt([&] {
        CFdtVariant value;
        if (value.ReadFdtVariant(SelectNode(m_element, kValueElement).Get()))
            checked = ValidatedValue(parameters, parameter, value);
    });
    return checked;
}

std::wstring ValueEntry(const RequestedItem& item, Quality quality, const CFdtVariant& value) {
    std::optional<std::wstring> element;
    if (!IsNoNumber(value)) Attempt([&] { element = value.WriteFdtVariant(); });
    if (!element) return ErrorEntry(item, Quality::Bad, ItemError::InvalidValue);
    return Entry(item, CurrentUtcTimeText(), quality, *element);
}

std::wstring ErrorEntry(const RequestedItem& item, Quality quality, ItemError error,
                        const std::optional<std::wstring>& time) {
    return Entry(item, time.value_or(CurrentUtcTimeText()), quality,
                 FormatBSTR(L"\t<ItemError>\n\t\t%s\n\t</ItemError>\n", ErrorElement(error)));
}

std::wstring ItemDocument(const wchar_t* listElement, const std::wstring& content) {
    const std::wstring list = listElement;
    return L"<?xml version=\"1.0\"?>\n"
           L"<FDT xmlns=\"x-schema:DTMItemListSchema.xml\" xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">\n\t<" +
           list + L">\n" + content + L"\t</" + list + L">\n</FDT>";
}
