// Changing the data set: validation, the one store of a value, and the state that sums the changes up.

#include "interfaces/DtmCore.h"
#include "interfaces/DtmServices.h"
#include "parameters/ParameterValidation.h"
#include "parameters/VarTypeText.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "support/VariantConversion.h"

STDMETHODIMP CqvFDT_ParameterHandlerImpl::SetParameterValue(VARIANT id, VARIANT value) noexcept try {
    StoreValue(IdOf(id), value);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::ValidateValue(VARIANT id, VARIANT value, long* flags) noexcept try {
    RETURN_IF_NULL(flags, E_INVALIDARG);
    *flags = PARAM_INVALID;
    const ParameterId parameter = IdOf(id);
    *flags = GetFlags(parameter);  // stands when the value cannot be examined
    *flags = FlagsWithValue(parameter, value);
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::ValidateAndStore(VARIANT id, VARIANT value, VARIANT_BOOL* ok) noexcept try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    CheckAndStore(IdOf(id), value);
    *ok = VARIANT_TRUE;
    return S_OK;
}
CATCH_AS_HRESULT

ULONG CqvFDT_ParameterHandlerImpl::FlagsWithValue(ParameterId id, const VARIANT& value) const {
    long language = kDefaultLanguageId;
    if (const auto dtm = Self<IqvFdtBaseDTM>()) dtm->GetLanguageId(&language);
    return ValidationFlags(GetResolvedParameterInfo(id), value, language);
}

void CqvFDT_ParameterHandlerImpl::FlagRange(ParameterId id, const VARIANT& value) {
    SetFlag(id, PARAM_RANGE_ERROR, FlagsWithValue(id, value) & PARAM_RANGE_ERROR);
}

void CqvFDT_ParameterHandlerImpl::SetParameterFlags(ParameterId id, ULONG flags) {
    m_parameters.Referent(id).m_lFlags = flags;
    ThrowIfFailed(m_controls.NotifyControlsPair(AXN_STATE_CHANGED, id));
}

// False for a parameter that does not apply at present. A value out of range is stored, and flagged.
bool CqvFDT_ParameterHandlerImpl::CheckAndStore(ParameterId id, const VARIANT& value) {
    const ULONG flags = FlagsWithValue(id, value);
    if (flags & PARAM_INVALID) return false;

    ParInfo& record = m_parameters.Referent(id);
    // First, because a value that cannot be stored must not leave its flags on the one that stays.
    const CFdtVariant typed = Converted(value, record.m_vtDataType);
    record.m_lFlags = m_parameters.At(id).InDevice() ? flags : flags & ~PARAM_VALUE_PENDING;
    StoreValue(id, typed);
    return true;
}

void CqvFDT_ParameterHandlerImpl::StoreValue(ParameterId id, const CFdtVariant& value) {
    SetParameterValueCore(id, value, true);
}

// Whether the value differs from the one before.
bool CqvFDT_ParameterHandlerImpl::SetParameterValueCore(ParameterId id, const CFdtVariant& value, bool markChanged) {
    const KnownValuesChange change(*this);
    const RelationEngine::UpdateBracket update(m_relations);
    const ParInfo before = GetResolvedParameterInfo(id);
    const CFdtVariant typed = Converted(value, before.m_vtDataType);
    if (IsEqualVariant(typed, before.m_vValue)) {
        ThrowIfFailed(m_controls.NotifyValueChange(id, typed, ValueSource::DataSet));
        return false;
    }

    Attempt([&] { AuditValueChange(m_parameters.At(id).m_bsName, before.m_vValue, typed); });
    {
        const HandlerBracket modification(*this, before.m_bPersistent);
        NotifyParameterAction(id, HOOK_BEFORE_SET);
        SetMember(id, PARINFO_VALUE, typed);
        if (before.InDevice()) SetDataSetState(DataSetState::ValidModified);
        if (!m_transferRunning) NotifyParameterAction(id, HOOK_AFTER_SET);
        m_controls.NotifyValueChange(id, typed, ValueSource::DataSet);
        if (markChanged) SetFlag(id, PARAM_CHANGED, true);
        if (markChanged && before.m_bPersistent) MarkDataSetModified();
    }
    KnownValueChanged(id, ValueSource::DataSet, before.m_vValue);
    ThrowIfFailed(EvaluateExpression(id, ValueSource::DataSet));
    return true;
}

// The audit trail escapes the texts itself.
void CqvFDT_ParameterHandlerImpl::AuditValueChange(const std::wstring& name, const CFdtVariant& from,
                                                   const CFdtVariant& to) const {
    const auto audit = Self<IqvFdtAuditTrail>();
    if (!audit || (!from.IsEmpty() && from.vt != to.vt)) return;

    const CFdtVariant fromText = from.IsEmpty() ? CFdtVariant(L"Not Initialized") : Converted(from, VT_BSTR);
    audit->VariableEvent(nullptr, Bstr(FormatBSTR(L"%s (%s)", name, VarTypeToText(to.vt))), fromText.bstrVal,
                         Converted(to, VT_BSTR).bstrVal);
}

void CqvFDT_ParameterHandlerImpl::SetDataSetState(DataSetState state) {
    // Marking can make the frame save at once, so the new state must be there already.
    if (std::exchange(m_dataSetState, state) != state) MarkDataSetModified();
    NotifyControls(AXN_SET_DATASET_STATE, static_cast<USHORT>(state));
}

HRESULT CqvFDT_ParameterHandlerImpl::NotifyParameterAction(ParameterId id, HookType type) {
    return Attempt([&] { return m_parameters.CallHook(id, type, static_cast<IqvFdtParameterHandler4*>(this)); });
}
