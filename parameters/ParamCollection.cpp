#include "parameters/ParamCollection.h"

#include <algorithm>
#include <utility>

#include "platform/Error.h"
#include "support/VariantConversion.h"

namespace {

// What a reference takes from its referent.
constexpr ULONG kReferredMembers = PARINFO_DATA_TYPE | PARINFO_MINIMUM | PARINFO_MAXIMUM | PARINFO_VALUE |
                                   PARINFO_DEFAULT | PARINFO_FLAGS | PARINFO_ENUMERATION | PARINFO_VALUE_KIND |
                                   PARINFO_UNIT | PARINFO_EXPRESSION | PARINFO_DEVICE_VALUE;

}  // namespace

std::vector<ParInfo>::const_iterator CParamCollection::PlaceOf(ParameterId id) const noexcept {
    return std::ranges::lower_bound(m_records, id, {}, &ParInfo::m_lId);
}

void CParamCollection::Add(ParInfo record) {
    if (Contains(record.m_lId)) return;
    record.m_lRegisteredFlags = record.m_lFlags;
    if (record.InDevice()) record.m_lFlags |= PARAM_DEVICE_ERROR;
    const auto place = PlaceOf(record.m_lId);
    m_records.insert(place, std::move(record));
}

void CParamCollection::Remove(ParameterId id) {
    if (!Contains(id)) Throw(E_INVALIDARG);
    m_records.erase(PlaceOf(id));
}

bool CParamCollection::Contains(ParameterId id) const noexcept {
    const auto place = PlaceOf(id);
    return place != m_records.end() && place->m_lId == id;
}

ParameterId CParamCollection::IdAt(size_t position) const {
    if (position >= Count()) Throw(E_INVALIDARG);
    return m_records[position].m_lId;
}

std::vector<ParameterId> CParamCollection::Ids() const {
    std::vector<ParameterId> ids(Count());
    std::ranges::transform(m_records, ids.begin(), &ParInfo::m_lId);
    return ids;
}

const ParInfo& CParamCollection::At(ParameterId id) const {
    if (!Contains(id)) Throw(E_INVALIDARG);
    return *PlaceOf(id);
}

ParInfo& CParamCollection::At(ParameterId id) {
    return const_cast<ParInfo&>(std::as_const(*this).At(id));
}

const ParInfo& CParamCollection::Referent(ParameterId id) const {
    const ParInfo* record = &At(id);
    for (size_t steps = 0; record->m_eValueKind == VALUE_KIND_REFERENCE; ++steps) {
        if (steps == Count()) Throw(E_INVALIDARG);  // a circle
        record = &At(VariantToULong(record->m_vValue));
    }
    return *record;
}

ParInfo& CParamCollection::Referent(ParameterId id) {
    return const_cast<ParInfo&>(std::as_const(*this).Referent(id));
}

ParInfo CParamCollection::GetResolvedInfo(ParameterId id) const {
    ParInfo resolved = At(id);
    const ParInfo& referent = Referent(id);
    if (referent.m_lId == id) return resolved;

    resolved.m_bsName = referent.m_bsName;
    resolved.m_vtDataType = referent.m_vtDataType;
    for (ULONG member = 1; member <= kReferredMembers; member <<= 1) {
        if (member & kReferredMembers & ~PARINFO_DATA_TYPE) resolved.SetMember(member, referent.GetMember(member));
    }
    return resolved;
}

CFdtVariant CParamCollection::GetMember(ParameterId id, ULONG mask) const {
    return (mask & kReferredMembers ? Referent(id) : At(id)).GetMember(mask);
}

void CParamCollection::SetMember(ParameterId id, ULONG mask, const VARIANT& value) {
    (mask & kReferredMembers ? Referent(id) : At(id)).SetMember(mask, value);
}

HRESULT CParamCollection::CallHook(ParameterId id, HookType type, IUnknown* handler) const {
    const auto& hooks = At(id).m_pfnHooks;
    const auto hook = hooks.find(type);
    return hook == hooks.end() ? S_FALSE : hook->second(handler, id);
}
