// Reading and writing one parameter in the device, and taking in what the device has answered.

#include "interfaces/Communication.h"
#include "interfaces/DtmServices.h"
#include "parameters/qvFDT_ParameterHandlerImpl.h"
#include "platform/Scope.h"
#include "support/VariantConversion.h"

namespace {

bool Allows(const CParamCollection& parameters, ParameterId id, ParameterFlag access) {
    return parameters.At(id).InDevice() && parameters.Referent(id).Has(access);
}

}  // namespace

template <class Client, auto Read>
HRESULT CqvFDT_ParameterHandlerImpl::ReadThrough(const VARIANT& id, VARIANT_BOOL* done) {
    RETURN_IF_NULL(done, E_INVALIDARG);
    *done = VARIANT_FALSE;
    const ParameterId parameter = IdOf(id);
    if (!DeviceIsOnline()) return S_OK;

    const auto client = Require<Client>(ControllingUnknown(), E_FAIL);
    VARIANT_BOOL answer = VARIANT_FALSE;
    RETURN_IF_FAILED(NotifyParameterAction(parameter, HOOK_BEFORE_READ));
    if (Allows(m_parameters, parameter, PARAM_DEVICE_READ)) RETURN_IF_FAILED((client.Get()->*Read)(id, &answer));
    RETURN_IF_FAILED(NotifyParameterAction(parameter, HOOK_AFTER_READ));
    *done = answer;
    return S_OK;
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::ReadDeviceParameter(VARIANT id, VARIANT_BOOL* sent) noexcept try {
    return ReadThrough<IqvFdtCommunicationClient4, &IqvFdtCommunicationClient4::ReadParameter>(id, sent);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::ReadDeviceParameterSync(VARIANT id, VARIANT_BOOL* ok) noexcept try {
    return ReadThrough<IqvFdtSyncCommunicationClient, &IqvFdtSyncCommunicationClient::ReadParameterSync>(id, ok);
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::WriteDeviceParameter(VARIANT id, VARIANT value, VARIANT_BOOL* sent) noexcept
    try {
    RETURN_IF_NULL(sent, E_INVALIDARG);
    *sent = VARIANT_FALSE;
    const ParameterId parameter = IdOf(id);
    const bool writable = Allows(m_parameters, parameter, PARAM_DEVICE_WRITE);

    VARIANT_BOOL answer = VARIANT_FALSE;
    if (writable && DeviceIsOnline()) {
        const auto client = Require<IqvFdtCommunicationClient4>(ControllingUnknown(), E_FAIL);
        RETURN_IF_FAILED(client->WriteParameter(id, value, &answer));
    } else {
        answer = ToVariantBool(StoreInsteadOfWriting(parameter, value, writable));
    }
    *sent = answer;
    return S_OK;
}
CATCH_AS_HRESULT

STDMETHODIMP CqvFDT_ParameterHandlerImpl::WriteDeviceParameterSync(VARIANT id, VARIANT value, VARIANT_BOOL* ok) noexcept
    try {
    RETURN_IF_NULL(ok, E_INVALIDARG);
    *ok = VARIANT_FALSE;
    const ParameterId parameter = IdOf(id);
    if (!DeviceIsOnline()) return S_OK;

    const auto client = Require<IqvFdtSyncCommunicationClient>(ControllingUnknown(), E_FAIL);
    VARIANT_BOOL answer = VARIANT_FALSE;
    RETURN_IF_FAILED(NotifyParameterAction(parameter, HOOK_BEFORE_WRITE));
    if (Allows(m_parameters, parameter, PARAM_DEVICE_WRITE)) {
        const CFdtVariant before = GetDeviceValue(parameter);
        RETURN_IF_FAILED(client->WriteParameterSync(id, value, &answer));
        // The audit trail is to hear of a change in the device as of one in the data set.
        if (answer)
            Attempt([&] {
                const CFdtVariant written = Converted(value, m_parameters.Referent(parameter).m_vtDataType);
                AuditValueChange(m_parameters.At(parameter).m_bsName, before, written);
            });
    } else {
        answer = ToVariantBool(StoreInsteadOfWriting(parameter, value, false));
    }
    RETURN_IF_FAILED(NotifyParameterAction(parameter, HOOK_AFTER_WRITE));
    *ok = answer;
    return S_OK;
}
CATCH_AS_HRESULT

// Pending says that the device should get the value one day.
bool CqvFDT_ParameterHandlerImpl::StoreInsteadOfWriting(ParameterId id, const VARIANT& value, bool pending) {
    if (!CheckAndStore(id, value)) return false;
    SetParameterFlags(id, WithFlag(GetFlags(id), PARAM_VALUE_PENDING, pending));
    return true;
}

STDMETHODIMP CqvFDT_ParameterHandlerImpl::SetDeviceParameterResult(VARIANT_BOOL ok, VARIANT id, VARIANT value,
                                                                   BSTR errorText) noexcept try {
    const ParameterId parameter = VariantToULong(id);
    RETURN_IF_FAILED(RaiseEvent(DTMEVT_CLEAR_REQUEST_FLAG, parameter));
    if (!HasParameter(parameter)) return E_INVALIDARG;

    const KnownValuesChange change(*this);
    if (ok) {
        // An empty value would convert to a zero that the device never sent.
        if (value.vt != VT_EMPTY) StoreDeviceValue(parameter, value);
        return S_OK;
    }
    if (const auto controls = Self<IqvFdtActiveXContainer>()) {
        RETURN_IF_FAILED(controls->BroadcastMessage(CFdtVariant(parameter), errorText, value));
    }
    if (SysStringLen(errorText) > 0) TraceText(TextOf(errorText));
    return S_OK;
}
CATCH_AS_HRESULT

void CqvFDT_ParameterHandlerImpl::StoreDeviceValue(ParameterId id, const VARIANT& value) {
    const CFdtVariant typed = Converted(value, m_parameters.Referent(id).m_vtDataType);
    SetDeviceValue(id, typed);
    SetFlag(id, PARAM_VALUE_PENDING | PARAM_DEVICE_ERROR, false);
    ThrowIfFailed(m_controls.NotifyValueChange(id, typed, ValueSource::Device));
    ThrowIfFailed(EvaluateExpression(id, ValueSource::Device));
}

void CqvFDT_ParameterHandlerImpl::SetDeviceValue(ParameterId id, const CFdtVariant& value) {
    const KnownValuesChange change(*this);
    const CFdtVariant before = GetDeviceValue(id);
    if (!value.IsEmpty())
        m_forgotten.erase(id);
    else if (!before.IsEmpty())
        m_forgotten.insert(id);
    SetMember(id, PARINFO_DEVICE_VALUE, value);
    if (!IsEqualVariant(before, value)) KnownValueChanged(id, ValueSource::Device, before);
}

CqvFDT_ParameterHandlerImpl::DeviceKnowledge CqvFDT_ParameterHandlerImpl::KnownDeviceValue(ParameterId id) const {
    if (const auto known = m_knownWhileDeciding.find(id); known != m_knownWhileDeciding.end()) return known->second;
    DeviceKnowledge knowledge{GetDeviceValue(id), false};
    for (const ParameterId name : NamesOfTheSameBits(id))
        if (m_forgotten.contains(name)) knowledge = {{}, true};
    if (m_deciding) m_knownWhileDeciding.emplace(id, knowledge);
    return knowledge;
}

// The place of a parameter is the whole of its address: record, member and bits.
std::vector<ParameterId> CqvFDT_ParameterHandlerImpl::NamesOfTheSameBits(ParameterId id) const {
    const ParInfo& record = m_parameters.Referent(id);
    if (!record.InDevice() || record.m_vAddress.vt != VT_BSTR) return {id};
    std::vector<ParameterId> names;
    for (const ParameterId other : ParameterIds()) {
        const ParInfo& candidate = m_parameters.Referent(other);
        if (candidate.InDevice() && IsEqualVariant(candidate.m_vAddress, record.m_vAddress)) names.push_back(other);
    }
    return names;
}

// Leaves the parameter as one that has never been read, so that no control shows the old value as the device's; and
// with it every other name of the same bits, which would otherwise pass for the device's value of them.
void CqvFDT_ParameterHandlerImpl::ForgetDeviceValue(ParameterId id) {
    const KnownValuesChange change(*this);
    std::vector<ParameterId> forgotten = NamesOfTheSameBits(id);
    std::erase_if(forgotten, [this](ParameterId name) { return !MarkUnread(name); });
    for (const ParameterId name : forgotten)
        if (HasParameter(name)) TellForgotten(name);
}

bool CqvFDT_ParameterHandlerImpl::MarkUnread(ParameterId id) {
    if (GetDeviceValue(id).IsEmpty() && (GetFlags(id) & PARAM_DEVICE_ERROR)) return false;
    SetDeviceValue(id, {});
    SetFlag(id, PARAM_DEVICE_ERROR, true);
    return true;
}

// A control that shows a device value is told of the empty one too; one without a marker would otherwise go on showing
// the old value as if nothing had happened. The value is the present one: telling may pump messages, and a value that
// arrives meanwhile is the device's own by now.
void CqvFDT_ParameterHandlerImpl::TellForgotten(ParameterId id) {
    ThrowIfFailed(m_controls.NotifyControlsPair(AXN_STATE_CHANGED, id));
    ThrowIfFailed(m_controls.NotifyValueChange(id, GetDeviceValue(id), ValueSource::Device));
}

// A reset of the device forgets every value that it had told. All are forgotten before the first control is told,
// since telling it may pump messages; and the controls hear of the reset first, so that an edit over a value that the
// reset took is known to have gone with it, and not taken for one that waits for an answer.
STDMETHODIMP CqvFDT_ParameterHandlerImpl::ForgetDeviceValues() noexcept try {
    const KnownValuesChange change(*this);
    std::vector<ParameterId> forgotten;
    for (const ParameterId id : ParameterIds())
        if (m_parameters.At(id).InDevice() && MarkUnread(id)) forgotten.push_back(id);
    OnDeviceValuesForgotten();
    ThrowIfFailed(m_controls.NotifyControls(AXN_DEVICE_RESET, {}));
    for (const ParameterId id : forgotten)
        if (HasParameter(id)) TellForgotten(id);
    return S_OK;
}
CATCH_AS_HRESULT
