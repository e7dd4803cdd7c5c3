#include "parameters/ParameterRegistration.h"

#include <algorithm>
#include <cwchar>

#include "platform/Com.h"
#include "platform/Module.h"
#include "support/DeviceEncoding.h"
#include "support/VarTypes.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

// Leaves the result empty on failure.
bool Convert(CFdtVariant& result, const CFdtVariant& source, VARTYPE type) {
    result = {};
    return SUCCEEDED(result.ChangeType(type, source));
}

// Writes the initial values of a structure's elements into its bytes.
void ApplyTypeInitialValues(ParInfo& record) {
    if (record.m_vTypeInformation.vt != VT_BSTR) return;
    const auto elements =
        SelectNodes(LoadXmlString(TextOf(record.m_vTypeInformation.bstrVal)), L"//Simple[@initialValue]");
    if (elements.empty()) return;

    CByteBuffer bytes = VariantToBytes(record.m_vValue, kLeastSignificantFirst).value_or(CByteBuffer());
    for (const XmlNode& element : elements) {
        Attempt([&] {
            const VARTYPE type = ParseVarTypeName(GetXmlValueBSTR(element, L"@type"));
            const auto initial =
                VariantToBytes(GetXmlNodeValue(element, L"@initialValue", type), kLeastSignificantFirst);
            CopyBits(bytes, GetXmlValueUI4(element, L"@bitPosition"), GetXmlValueUI4(element, L"@bitLength"),
                     initial.value_or(CByteBuffer()), 0);
        });
    }
    record.m_vValue = bytes.empty() ? CFdtVariant() : BytesToVariant(bytes, kByteArray, kLeastSignificantFirst);
}

void SetValues(ParInfo& record, const EnumValues& values) {
    record.m_vDefault = values.defaultValue;
    record.m_vValue = values.value;
}

void SetValues(ParInfo& record, const NumberValues& values) {
    const VARTYPE type = record.m_vtDataType;
    bool fits = Convert(record.m_vMin, values.minimum, type);
    fits &= Convert(record.m_vMax, values.maximum, type);
    fits &= Convert(record.m_vDefault, values.defaultValue, type);
    fits &= Convert(record.m_vValue, values.value, type);

    const auto within = [&](double number) { return values.minimum <= number && number <= values.maximum; };
    if (values.minimum != values.maximum) fits &= within(values.defaultValue) && within(values.value);
    if (!fits) record.m_lFlags |= PARAM_RANGE_ERROR;
}

void SetValues(ParInfo& record, const TextValues& values) {
    std::wstring defaultValue = values.defaultValue;
    std::wstring value = values.value;
    // Equal limits are a fixed number of bytes, which start as zeros unless both texts fill them.
    if (const LONG bytes = std::wcstol(values.maximum, nullptr, 10);
        bytes > 0 && !std::wcscmp(values.minimum, values.maximum)) {
        const size_t digits = 2 * static_cast<size_t>(bytes);
        if (defaultValue.size() < digits || value.size() < digits) defaultValue = value.assign(digits, L'0');
    }

    const VARTYPE type = record.m_vtDataType;
    const auto convertLimits = [&](VARTYPE limitType) {
        const bool minimum = Convert(record.m_vMin, values.minimum, limitType);
        return Convert(record.m_vMax, values.maximum, limitType) && minimum;
    };
    bool converts = ((type & VT_ARRAY) && convertLimits(VT_UI4)) || convertLimits(type);
    converts &= Convert(record.m_vDefault, defaultValue, type);
    converts &= Convert(record.m_vValue, value, type);

    if (!converts) {
        record.m_lFlags |= PARAM_INVALID;
    } else if ((type & VT_ARRAY) && record.m_vMin.vt == VT_UI4) {
        SAFEARRAYBOUND length{record.m_vMin.ulVal, 0};
        ThrowIfFailed(SafeArrayRedim(record.m_vValue.parray, &length));
    }
    if ((type & VT_ARRAY) && record.InDevice()) ApplyTypeInitialValues(record);
}

// By the system's coercion, which leaves the count that limits an array a number.
bool Coerce(CFdtVariant& value, VARTYPE type) {
    return SUCCEEDED(VariantChangeType(&value, &value, 0, type));
}

}  // namespace

ParInfo MakeParameter(ParInfo record, const InitialValues& values) {
    std::visit([&](const auto& given) { SetValues(record, given); }, values);

    for (CFdtVariant* limit : {&record.m_vMin, &record.m_vMax}) Coerce(*limit, record.m_vtDataType);
    // The value of a reference is an id, whatever type the parameter has.
    const VARTYPE type = record.m_eValueKind == VALUE_KIND_REFERENCE ? VARTYPE{VT_UI4} : record.m_vtDataType;
    for (CFdtVariant* value : {&record.m_vDefault, &record.m_vValue}) {
        if (!Coerce(*value, type)) *value = {};
    }
    record.m_vDeviceValue = record.m_vDefault;

    if (record.m_nNameResId != 0) record.m_bsName = LoadText(record.m_nNameResId).value_or(L"");
    if (record.m_bsStrId.empty()) record.m_bsStrId = record.m_bsName;
    return record;
}

CFdtVariant EnumTableToSafeArray(EnumerationTable table) {
    const auto end = std::ranges::find_if(table, [](const wchar_t* entry) { return !entry || !*entry; });
    if (end == table.begin()) return {};
    return MakeTextArray(std::vector<std::wstring>(table.begin(), end));
}
