#include "parameters/ParInfo.h"

#include <algorithm>
#include <variant>

#include "platform/Bstr.h"
#include "platform/Error.h"
#include "support/VariantConversion.h"

namespace {

struct Member {
    ULONG mask;
    std::variant<CFdtVariant ParInfo::*, std::wstring ParInfo::*, ULONG ParInfo::*, VARTYPE ParInfo::*, bool ParInfo::*,
                 ParameterKind ParInfo::*, ValueKind ParInfo::*>
        field;
};

constexpr Member kMembers[] = {
    {PARINFO_KIND, &ParInfo::m_eKind},
    {PARINFO_ADDRESS, &ParInfo::m_vAddress},
    {PARINFO_NAME, &ParInfo::m_bsName},
    {PARINFO_NAME_RESOURCE, &ParInfo::m_nNameResId},
    {PARINFO_DATA_TYPE, &ParInfo::m_vtDataType},
    {PARINFO_MINIMUM, &ParInfo::m_vMin},
    {PARINFO_MAXIMUM, &ParInfo::m_vMax},
    {PARINFO_VALUE, &ParInfo::m_vValue},
    {PARINFO_DEFAULT, &ParInfo::m_vDefault},
    {PARINFO_PERSISTENT, &ParInfo::m_bPersistent},
    {PARINFO_ATTRIBUTE1, &ParInfo::m_lAttribute1},
    {PARINFO_ATTRIBUTE2, &ParInfo::m_lAttribute2},
    {PARINFO_ATTRIBUTE3, &ParInfo::m_bsAttribute3},
    {PARINFO_EXPORT_OPTIONS, &ParInfo::m_lExportOptions},
    {PARINFO_FLAGS, &ParInfo::m_lFlags},
    {PARINFO_DESCRIPTOR, &ParInfo::m_bsDescriptor},
    {PARINFO_ENUMERATION, &ParInfo::m_vEnumeration},
    {PARINFO_VALUE_KIND, &ParInfo::m_eValueKind},
    {PARINFO_UNIT, &ParInfo::m_vUnit},
    {PARINFO_EXPRESSION, &ParInfo::m_vExpression},
    {PARINFO_STRING_ID, &ParInfo::m_bsStrId},
    {PARINFO_DEVICE_VALUE, &ParInfo::m_vDeviceValue},
    {PARINFO_TYPE_INFORMATION, &ParInfo::m_vTypeInformation},
    {PARINFO_PRIVATE_PROPERTIES, &ParInfo::m_vPrivateProperties},
};

const Member& MemberOf(ULONG mask) {
    const auto member = std::ranges::find(kMembers, mask, &Member::mask);
    if (member == std::end(kMembers)) Throw(E_FAIL);
    return *member;
}

void Assign(CFdtVariant& field, const VARIANT& value) {
    field = CFdtVariant(value);
}

void Assign(std::wstring& field, const VARIANT& value) {
    if (FAILED(Attempt([&] { field = VariantToBSTR(value); }))) Throw(E_INVALIDARG);
}

void Assign(ULONG& field, const VARIANT& value) {
    if (FAILED(Attempt([&] { field = VariantToULong(value); }))) Throw(E_INVALIDARG);
}

template <VariantScalar T>
void Assign(T& field, const VARIANT& value) {
    const auto converted = TryConvert<T>(value);
    if (!converted) Throw(E_INVALIDARG);
    field = *converted;
}

}  // namespace

CFdtVariant ParInfo::GetMember(ULONG mask) const {
    CFdtVariant value = std::visit([this](auto field) { return CFdtVariant(this->*field); }, MemberOf(mask).field);
    if (mask == PARINFO_PERSISTENT) value.boolVal = m_bPersistent;  // callers know it as 1, not as VARIANT_TRUE
    return value;
}

std::wstring ParInfo::Expression() const {
    return m_vExpression.vt == VT_BSTR ? TextOf(m_vExpression.bstrVal) : std::wstring();
}

void ParInfo::SetMember(ULONG mask, const VARIANT& value) {
    if (mask == PARINFO_DATA_TYPE) Throw(E_FAIL);
    std::visit([&](auto field) { Assign(this->*field, value); }, MemberOf(mask).field);
}
