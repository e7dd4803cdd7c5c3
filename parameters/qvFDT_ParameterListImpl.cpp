#include "parameters/qvFDT_ParameterListImpl.h"

#include <algorithm>

#include "support/VariantArrays.h"
#include "support/VariantConversion.h"

namespace {

bool SameKey(const VARIANT& a, const VARIANT& b) {
    if (a.vt != b.vt) return false;
    switch (a.vt) {
        case VT_EMPTY:
        case VT_NULL: return true;
        // The system's comparison does not know these types.
        case VT_I1: return a.cVal == b.cVal;
        case VT_UI2: return a.uiVal == b.uiVal;
        case VT_UI4: return a.ulVal == b.ulVal;
        case VT_UI8: return a.ullVal == b.ullVal;
        default: return VarCmp(const_cast<VARIANT*>(&a), const_cast<VARIANT*>(&b), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
    }
}

std::span<const VARIANT> ArrayArgument(const VARIANT& array) {
    if (array.vt != kVariantArray || !array.parray) Throw(E_INVALIDARG);
    return VariantsOf(array);
}

VARIANT ArrayOrEmpty(const std::vector<CFdtVariant>& items) {
    return items.empty() ? VARIANT{} : MakeVariantArray(items).Detach();
}

CFdtVariant* FindAttribute(CParamListEntry& list, const VARIANT& name) {
    for (auto& [known, value] : list.attributes)
        if (SameKey(known, name)) return &value;
    return nullptr;
}

void SetListAttributes(CParamListEntry& list, const VARIANT& nameArray, const VARIANT& valueArray) {
    if (nameArray.vt != kVariantArray) return;
    const auto names = ArrayArgument(nameArray);
    const auto values = ArrayArgument(valueArray);
    if (names.size() != values.size()) Throw(E_INVALIDARG);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].vt == VT_EMPTY) Throw(E_UNEXPECTED);
        if (CFdtVariant* value = FindAttribute(list, names[i]))
            *value = CFdtVariant(values[i]);
        else
            list.attributes.emplace_back(names[i], values[i]);
    }
}

template <class Call>
void RequireAccepted(Call call) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    ThrowIfFailed(call(&ok));
    if (!ok) Throw(E_FAIL);
}

}  // namespace

CParamListEntry* CqvFDT_ParameterListImpl::FindList(const VARIANT& key) {
    const auto found = std::ranges::find_if(m_lists, [&](const auto& list) { return SameKey(list.key, key); });
    return found == m_lists.end() ? nullptr : &*found;
}

std::vector<CFdtVariant> CqvFDT_ParameterListImpl::ChildrenOf(const VARIANT& parentKey) const {
    std::vector<CFdtVariant> keys;
    for (const auto& list : m_lists)
        if (SameKey(list.parentKey, parentKey)) keys.push_back(list.key);
    return keys;
}

void CqvFDT_ParameterListImpl::DeleteWithChildren(const VARIANT& key) {
    // The list goes first: a root list with an empty key would otherwise be its own child for ever.
    std::erase_if(m_lists, [&](const auto& list) { return SameKey(list.key, key); });
    for (const auto& child : ChildrenOf(key)) DeleteWithChildren(child);
}

template <class Operation>
HRESULT CqvFDT_ParameterListImpl::WithList(const VARIANT& key, VARIANT_BOOL* ok, Operation operation) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    CParamListEntry* list = FindList(key);
    RETURN_IF_NULL(list, S_FALSE);
    *ok = ToVariantBool(operation(*list));
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterListImpl::CreateList(VARIANT key, VARIANT parentKey, VARIANT attributeNames,
                                                  VARIANT attributeValues, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    if (FindList(key) || (parentKey.vt != VT_EMPTY && !FindList(parentKey))) return S_FALSE;
    CParamListEntry list{CFdtVariant(key), CFdtVariant(parentKey), {}, {}};
    SetListAttributes(list, attributeNames, attributeValues);
    m_lists.push_back(std::move(list));
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterListImpl::DeleteList(VARIANT key, VARIANT_BOOL* ok) noexcept {
    return WithList(key, ok, [&](CParamListEntry&) {
        DeleteWithChildren(key);
        return true;
    });
}

STDMETHODIMP CqvFDT_ParameterListImpl::ListExists(VARIANT key, VARIANT_BOOL* exists, VARIANT_BOOL* ok) noexcept {
    if (!exists || !ok) return E_INVALIDARG;
    *exists = ToVariantBool(FindList(key));
    *ok = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CqvFDT_ParameterListImpl::GetChildLists(VARIANT parentKey, VARIANT* keys, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    RETURN_IF_NULL(keys, E_INVALIDARG);
    *keys = ArrayOrEmpty(ChildrenOf(parentKey));
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterListImpl::AddMembers(VARIANT key, VARIANT members, VARIANT_BOOL* ok) noexcept {
    return WithList(key, ok, [&](CParamListEntry& list) {
        for (const VARIANT& member : ArrayArgument(members)) list.members.emplace_back(member);
        return true;
    });
}

STDMETHODIMP CqvFDT_ParameterListImpl::RemoveMembers(VARIANT key, VARIANT members, VARIANT_BOOL* ok) noexcept {
    return WithList(key, ok, [&](CParamListEntry& list) {
        size_t removed = 0;
        for (const VARIANT& unwanted : ArrayArgument(members))
            removed +=
                std::erase_if(list.members, [&](const auto& member) { return IsEqualVariant(member, unwanted); });
        return removed > 0;
    });
}

STDMETHODIMP CqvFDT_ParameterListImpl::GetMembers(VARIANT key, VARIANT* members, VARIANT_BOOL* ok) noexcept {
    if (ok) *ok = VARIANT_FALSE;
    RETURN_IF_NULL(members, E_INVALIDARG);
    VariantInit(members);
    return WithList(key, ok, [&](CParamListEntry& list) {
        *members = ArrayOrEmpty(list.members);
        return true;
    });
}

STDMETHODIMP CqvFDT_ParameterListImpl::SetAttributes(VARIANT key, VARIANT names, VARIANT values,
                                                     VARIANT_BOOL* ok) noexcept {
    return WithList(key, ok, [&](CParamListEntry& list) {
        SetListAttributes(list, names, values);
        return true;
    });
}

STDMETHODIMP CqvFDT_ParameterListImpl::GetAttributes(VARIANT key, VARIANT names, VARIANT* values,
                                                     VARIANT_BOOL* ok) noexcept {
    if (ok) *ok = VARIANT_FALSE;
    RETURN_IF_NULL(values, E_INVALIDARG);
    VariantInit(values);
    return WithList(key, ok, [&](CParamListEntry& list) {
        std::vector<CFdtVariant> found;
        for (const VARIANT& name : ArrayArgument(names)) {
            const CFdtVariant* value = FindAttribute(list, name);
            found.push_back(value ? *value : CFdtVariant());
        }
        *values = MakeVariantArray(found).Detach();
        return true;
    });
}

void CqvFDT_ParameterListImpl::AddList(const CFdtVariant& key, const CFdtVariant& parentKey) {
    RequireAccepted([&](VARIANT_BOOL* ok) { return CreateList(key, parentKey, {}, {}, ok); });
}

void CqvFDT_ParameterListImpl::AddListMember(const CFdtVariant& key, ULONG id) {
    RequireAccepted([&](VARIANT_BOOL* ok) { return AddMembers(key, CreateULongVariantArray(id), ok); });
}

void CqvFDT_ParameterListImpl::SetListAttributeText(const CFdtVariant& key, std::wstring_view name,
                                                    std::wstring_view value) {
    RequireAccepted(
        [&](VARIANT_BOOL* ok) { return SetAttributes(key, MakeVariantArray({name}), MakeVariantArray({value}), ok); });
}
