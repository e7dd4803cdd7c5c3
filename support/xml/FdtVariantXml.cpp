// Values in the form of the FDT data-types schema.

#include "platform/Text.h"
#include "support/FdtNames.h"
#include "support/FdtVariant.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

struct DataElement {
    const wchar_t* name;
    const wchar_t* attribute;
};

DataElement DataElementOf(VARTYPE type) {
    if (type == VT_BSTR || type == kByteArray) return {L"fdt:StringData", L"string"};
    if (type == VT_DATE) return {L"fdt:TimeData", L"time"};
    return {L"fdt:NumberData", L"number"};
}

// Null for a type without a name.
const wchar_t* DataTypeOf(VARTYPE type) {
    switch (type) {
        case VT_EMPTY: return nullptr;
        case VT_BOOL: return L"int";
        case VT_BSTR: return L"ascii";
        case VT_DATE: return L"dateAndTime";
        case kByteArray: return L"hexString";
        default: {
            const DataTypeName number = VarTypeToDataTypeName(type);
            return number.exact ? number.name : nullptr;
        }
    }
}

std::wstring DataElementText(const VARIANT& value) {
    const DataElement element = DataElementOf(value.vt);
    const std::wstring text = VariantToBSTR(Converted(value, VT_BSTR));
    return FormatBSTR(L"<%s %s=\"%s\" />", element.name, element.attribute, EscapeXmlAttributeText(text));
}

}  // namespace

std::optional<std::wstring> WriteFdtValueData(const VARIANT& value) {
    const bool writable = value.vt == VT_DECIMAL || (value.vt != VT_BOOL && DataTypeOf(value.vt));
    return writable ? std::optional(DataElementText(value)) : std::nullopt;
}

std::optional<std::wstring> CFdtVariant::WriteFdtVariant() const {
    const wchar_t* dataType = DataTypeOf(vt);
    if (!dataType) return std::nullopt;
    return FormatBSTR(L"<fdt:Variant xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\" dataType=\"%s\"> %s</fdt:Variant>",
                      dataType, DataElementText(*this));
}

bool CFdtVariant::ReadFdtVariant(IXMLDOMNode* element) {
    if (!element) Throw(E_INVALIDARG);
    const auto type = DataTypeNameToVarType(GetXmlValueBSTR(element, L"@dataType"));
    if (!type) return false;
    const DataElement data = DataElementOf(*type);
    *this = ConvertedStrictly(CFdtVariant(GetXmlValueBSTR(element, FormatBSTR(L"%s/@%s", data.name, data.attribute))),
                              *type);
    return true;
}
