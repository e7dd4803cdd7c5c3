#include "parameters/ControlNotifier.h"

#include "interfaces/DtmServices.h"
#include "platform/SafeArray.h"

HRESULT ControlNotifier::NotifyControls(Notification command, const CFdtVariant& argument) const {
    const auto controls = m_dtm.Self<IqvFdtActiveXContainer>();
    return controls ? controls->BroadcastNotification(CFdtVariant(command), argument) : S_OK;
}

HRESULT ControlNotifier::NotifyControlsPair(Notification command, ParameterId id, const CFdtVariant& value) const {
    return NotifyControls(command, MakeVariantArray({id, value}));
}

HRESULT ControlNotifier::NotifyValueChange(ParameterId id, const CFdtVariant& value, ValueSource changed) const {
    const Notification command = changed == ValueSource::Device ? AXN_DEVICE_VALUE_CHANGED : AXN_VALUE_CHANGED;
    RETURN_IF_FAILED(NotifyControlsPair(command, id, value));
    if (const auto partner = GetParameterReference(id)) NotifyControlsPair(command, *partner, value);
    return S_OK;
}

void ControlNotifier::AddParameterReference(ParameterId id, ParameterId referent) {
    m_partners[id] = referent;
    m_partners[referent] = id;
}

void ControlNotifier::RemoveParameterReference(ParameterId id) {
    if (const auto partner = GetParameterReference(id)) m_partners.erase(*partner);
    m_partners.erase(id);
}

std::optional<ParameterId> ControlNotifier::GetParameterReference(ParameterId id) const {
    const auto entry = m_partners.find(id);
    return entry == m_partners.end() ? std::nullopt : std::optional(entry->second);
}
