#pragma once

#include <vector>

#include "parameters/ParInfo.h"

// The records in ascending id order. Whatever takes an id or a position throws E_INVALIDARG when there is no such
// record, or when a reference leads nowhere. A reference into the collection ends with the next Add or Remove.
class CParamCollection {
public:
    // The first record of an id stays. A device parameter starts with PARAM_DEVICE_ERROR.
    void Add(ParInfo record);
    void Remove(ParameterId id);
    void Clear() noexcept { m_records.clear(); }

    size_t Count() const noexcept { return m_records.size(); }
    bool Contains(ParameterId id) const noexcept;
    ParameterId IdAt(size_t position) const;
    std::vector<ParameterId> Ids() const;

    // The record as it is stored.
    const ParInfo& At(ParameterId id) const;
    ParInfo& At(ParameterId id);

    // The record that has the parameter's type, limits, values and flags: its own, or the one that it refers to.
    const ParInfo& Referent(ParameterId id) const;
    ParInfo& Referent(ParameterId id);

    // A copy in which a reference is replaced by what it refers to, under its own id.
    ParInfo GetResolvedInfo(ParameterId id) const;

    // One member, of the record that has it.
    CFdtVariant GetMember(ParameterId id, ULONG mask) const;
    void SetMember(ParameterId id, ULONG mask, const VARIANT& value);

    // S_FALSE when the record has no such hook.
    HRESULT CallHook(ParameterId id, HookType type, IUnknown* handler) const;

private:
    std::vector<ParInfo>::const_iterator PlaceOf(ParameterId id) const noexcept;

    std::vector<ParInfo> m_records;
};
