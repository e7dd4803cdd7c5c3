// What a parameter's expression does to the other parameters. RelationEngine decides when.

#include "parameters/qvFDT_ParameterHandlerImpl.h"

namespace {

void KeepFailure(HRESULT& kept, HRESULT result) {
    if (FAILED(result)) kept = result;
}

}  // namespace

HRESULT CqvFDT_ParameterHandlerImpl::EvaluateExpression(ParameterId id, ValueSource changed) {
    HRESULT result = S_OK;
    for (const ParameterId updated : ParseUpdates(m_parameters.Referent(id).Expression())) {
        VARIANT_BOOL read = VARIANT_FALSE;
        KeepFailure(result, ReadDeviceParameterSync(CFdtVariant(updated), &read));
    }
    KeepFailure(result, EvaluateRelations(id, changed, &RelationEngine::Raise));
    return result;
}

void CqvFDT_ParameterHandlerImpl::RecalculateRelations(ValueSource changed) {
    const KnownValuesChange change(*this);
    const ScopedValue recalculating(m_recalculating, true);
    m_relations.Forget();
    for (const ParameterId id : ParameterIds()) EvaluateRelations(id, changed, &RelationEngine::RaiseOnce);
}

HRESULT CqvFDT_ParameterHandlerImpl::EvaluateRelations(ParameterId id, ValueSource changed,
                                                       HRESULT (RelationEngine::*raise)(const Relation&)) {
    const std::vector<RelationPair> pairs = ParseRelations(m_parameters.Referent(id).Expression());
    if (m_relationsSuspended || pairs.empty()) return S_OK;

    const HandlerBracket modification(*this, !m_transferRunning);
    HRESULT result = S_OK;
    for (const RelationPair& pair : pairs) KeepFailure(result, (m_relations.*raise)({pair, id, changed}));
    return result;
}

void CqvFDT_ParameterHandlerImpl::ApplyRelation(const Relation& relation) {
    const ParameterId target = relation.target;
    const bool onlyTells = relation.kind == RELATION_UPDATE_TITLES || relation.kind == RELATION_UPDATE_TEXTS;
    if (m_relationsSuspended || (!onlyTells && !HasParameter(target))) return;

    const HandlerBracket modification(*this, !m_transferRunning);
    switch (relation.kind) {
        case RELATION_READ_DEVICE:
            if (VARIANT_BOOL sent; !m_recalculating) ThrowIfFailed(ReadDeviceParameter(CFdtVariant(target), &sent));
            break;
        // What follows from what is known is worked out at the end of the change, whatever set it off.
        case RELATION_VALIDITY:
        case RELATION_EDITABLE: {
            const KnownValuesChange change(*this);
            break;
        }
        case RELATION_ENUMERATION: ApplyEnumerationRelation(relation); break;
        case RELATION_VALUE: ApplyValueRelation(relation); break;
        case RELATION_DEFAULT: ApplySettingRelation(relation, PARINFO_DEFAULT); break;
        case RELATION_MAXIMUM: ApplySettingRelation(relation, PARINFO_MAXIMUM); break;
        case RELATION_MINIMUM: ApplySettingRelation(relation, PARINFO_MINIMUM); break;
        case RELATION_UNIT: ApplyUnitRelation(relation); break;
        case RELATION_UPDATE_TITLES: ThrowIfFailed(NotifyControls(AXN_UPDATE_TITLES, target)); break;
        case RELATION_UPDATE_TEXTS: ThrowIfFailed(NotifyControls(AXN_UPDATE_TEXTS, target)); break;
        case RELATION_UNIT_SCALING: ApplySettingRelation(relation, L"UnitScaling"); break;
        case RELATION_MULTIPLIER: ApplySettingRelation(relation, L"Multiplier"); break;
        case RELATION_OFFSET: ApplySettingRelation(relation, L"Offset"); break;
    }
}

void CqvFDT_ParameterHandlerImpl::ApplyEnumerationRelation(const Relation& relation) {
    const CFdtVariant entries = GetRelatedEnumeration(relation);
    if (entries.IsEmpty()) Throw(E_INVALIDARG);
    SetMember(relation.target, PARINFO_ENUMERATION, entries);
    TranslateEnumeration(relation.target);
    RevalidateParameter(relation.target);
    ThrowIfFailed(m_controls.NotifyControlsPair(AXN_ENUMERATION_CHANGED, relation.target));
}

void CqvFDT_ParameterHandlerImpl::ApplyValueRelation(const Relation& relation) {
    const ParameterId target = relation.target;
    CFdtVariant value = GetRelatedValue(relation);
    {
        // Also without a value: in a recalculation the bracket gives the later sources a fresh turn at their targets,
        // which is how the gates of the valve outputs get the last word.
        const RelationEngine::UpdateBracket update(m_relations);
        if (!value.IsEmpty()) StoreValue(target, value);
    }
    if (value.IsEmpty()) value = relation.changed == ValueSource::Device ? GetDeviceValue(target) : GetValue(target);
    RevalidateParameter(target);
    ThrowIfFailed(m_controls.NotifyValueChange(target, value, relation.changed));
}

void CqvFDT_ParameterHandlerImpl::ApplyUnitRelation(const Relation& relation) {
    if (GetMember(relation.target, PARINFO_UNIT).vt == VT_BSTR) return ApplySettingRelation(relation, PARINFO_UNIT);

    // The unit is another parameter's value, which the controls only have to fetch again.
    RevalidateParameter(relation.target);
    ThrowIfFailed(m_controls.NotifyValueChange(relation.target, {}, ValueSource::DataSet));
}

// The mask is a member, or the name of a private property.
void CqvFDT_ParameterHandlerImpl::ApplySettingRelation(const Relation& relation, const CFdtVariant& mask) {
    const CFdtVariant setting = GetRelatedSetting(relation);
    ThrowIfFailed(SetInfo(CFdtVariant(relation.target), mask, setting));
    RevalidateParameter(relation.target);
    ThrowIfFailed(m_controls.NotifyValueChange(relation.target, setting, relation.changed));
}

CFdtVariant CqvFDT_ParameterHandlerImpl::GetRelatedSetting(const Relation& relation) {
    if (relation.kind == RELATION_UNIT && m_parameters.Referent(relation.source).m_vtDataType != VT_BSTR) Throw(E_FAIL);
    return ChangedValueOf(relation);
}

CFdtVariant CqvFDT_ParameterHandlerImpl::ChangedValueOf(const Relation& relation) const {
    return relation.changed == ValueSource::Device ? GetDeviceValue(relation.source) : GetValue(relation.source);
}
