#include "parameters/ParameterValidation.h"

#include "platform/Com.h"
#include "support/Enumerations.h"
#include "support/ValueText.h"
#include "support/VarTypes.h"
#include "support/VariantConversion.h"
#include "support/xml/XmlQuery.h"

namespace {

bool IsFloat(VARTYPE type) {
    return type == VT_R4 || type == VT_R8;
}

bool FitsLength(const ParInfo& record, const VARIANT& text) {
    if (record.m_vMax.vt != VT_BSTR || SysStringLen(record.m_vMax.bstrVal) == 0) return true;
    const auto maximum = TryConvert<LONG>(record.m_vMax);
    if (!maximum) return true;
    // An odd maximum is rounded up to whole pairs of characters.
    const LONG length = SysStringLen(text.bstrVal);
    return length == 0 || length <= *maximum + *maximum % 2;
}

bool FitsTypeInformation(const ParInfo& record, const VARIANT& value) {
    const CFdtVariant& information = record.m_vTypeInformation;
    if (information.vt != VT_BSTR || SysStringLen(information.bstrVal) == 0) return true;
    const XmlNode simple = SelectNode(LoadXmlString(TextOf(information.bstrVal)), L"TypeInformation/Simple");
    const auto name = simple ? GetXmlValueBSTROpt(simple, L"@type") : std::nullopt;
    if (!name) return true;

    VARTYPE type = ParseVarTypeName(*name);
    if (type == VT_EMPTY) type = record.m_eValueKind;
    return type == VT_EMPTY || SUCCEEDED(CFdtVariant().ChangeType(type, value));
}

bool FitsLimits(const ParInfo& record, const VARIANT& value) {
    const VARTYPE type = record.m_vtDataType;
    if (type == VT_BSTR || type == VT_BOOL || type == kByteArray) return true;
    if (IsEqualVariant(record.m_vMin, record.m_vMax)) return true;
    const auto number = TryConvert<double>(value);
    const auto minimum = TryConvert<double>(record.m_vMin);
    const auto maximum = TryConvert<double>(record.m_vMax);
    return !number || !minimum || !maximum || (*minimum <= *number && *number <= *maximum);
}

bool CheckValueRange(const ParInfo& record, const VARIANT& value, const VARIANT& typed) {
    if (value.vt == VT_EMPTY) return false;
    if (typed.vt == VT_BSTR && !FitsLength(record, typed)) return false;
    // A float's limits are rounded to its precision, so the value must be too; a fraction is no excuse for an integer.
    return FitsTypeInformation(record, value) && FitsLimits(record, IsFloat(typed.vt) ? typed : value);
}

bool CheckEnumerationValue(const ParInfo& record, const VARIANT& value) {
    if (record.m_vEnumeration.vt != kTextArray) Throw(E_FAIL);
    CFdtVariant typed(value);
    LONG key = 0;
    // The system's coercion, to which an empty text is no number.
    return SUCCEEDED(VariantChangeType(&typed, &typed, 0, record.m_vtDataType)) &&
           SUCCEEDED(Attempt([&] { key = EnumerationKey(record, typed); })) &&
           FindEnumEntryByValue(record.m_vEnumeration, key);
}

bool CheckBitEnumerationValue(const ParInfo& record, const VARIANT& typed) {
    if (record.m_vEnumeration.vt != kTextArray) Throw(E_INVALIDARG);
    ULONG known = 0;
    for (const EnumEntry& entry : GetEnumEntries(record.m_vEnumeration)) known |= entry.value;
    return (VariantToULong(typed) & ~known) == 0;
}

bool Fits(const ParInfo& record, const VARIANT& value, const VARIANT& typed) {
    switch (record.m_eValueKind) {
        case VALUE_KIND_PLAIN:
        case VALUE_KIND_PLAIN_FLOAT:
        case VALUE_KIND_PLAIN_TEXT: return CheckValueRange(record, value, typed);
        case VALUE_KIND_ENUM: return CheckEnumerationValue(record, value);
        case VALUE_KIND_BITENUM: return CheckBitEnumerationValue(record, typed);
        default: Throw(E_FAIL);
    }
}

// Values that cannot be shown are compared as they are.
bool LooksAlike(const VARIANT& a, const VARIANT& b, LCID language) {
    bool alike = IsEqualVariant(a, b);
    if (!alike) Attempt([&] { alike = IsSameValue(a, b, a.vt, language); });
    return alike;
}

}  // namespace

ULONG ValidationFlags(const ParInfo& record, const VARIANT& value, LCID language) {
    if (record.Has(PARAM_INVALID)) return record.m_lFlags;

    CFdtVariant typed;
    const bool converts = SUCCEEDED(typed.ChangeType(record.m_vtDataType, value));
    const ULONG flags = WithFlag(record.m_lFlags, PARAM_RANGE_ERROR, !converts || !Fits(record, value, typed));

    const bool same = converts && LooksAlike(value.vt == VT_EMPTY ? value : typed, record.m_vValue, language);
    return same && !record.InDevice() ? flags : WithFlag(flags, PARAM_VALUE_PENDING, !same);
}

LONG EnumerationKey(const ParInfo& record, const VARIANT& value) {
    const LONG key = Converted(value, VT_I4).lVal;
    return record.m_vtDataType == VT_BOOL && key == VARIANT_TRUE ? 1 : key;
}
