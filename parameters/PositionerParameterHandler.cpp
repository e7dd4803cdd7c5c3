#include "parameters/PositionerParameterHandler.h"

#include "parameters/PositionerTable.h"
#include "support/VariantConversion.h"

namespace {

// A value that has not been read yet counts as 0.
BYTE ByteOf(const VARIANT& value) {
    return TryConvert<BYTE>(value).value_or(0);
}

bool IsDiscreteOutput(ParameterId id) {
    return id == par::OpenOutValue || id == par::OpenOutQuality || id == par::CloseOutValue ||
           id == par::CloseOutQuality || id == par::StopOutValue || id == par::StopOutQuality;
}

Access EditableIf(bool condition) {
    return condition ? Access::Editable : Access::Closed;
}

// Both must hold. What is known to fail closes, whatever else is not known.
Access EditableIfBoth(std::optional<bool> first, std::optional<bool> second) {
    if (first == false || second == false) return Access::Closed;
    return first && second ? Access::Editable : Access::Undecided;
}

struct Gate {
    ParameterId gate;
    BYTE open;
    ParameterId mode;  // the block's mode, as the device has it
};
constexpr Gate kGates[] = {
    {par::AOOutputGate, kAOOutputGateOpen, par::AOModeTrigger},
    {par::DOOutputGate, kDOOutputGateOpen, par::OpenModeTrigger},
};

}  // namespace

void PositionerParameterHandler::InitParameters() {
    for (ParInfo& record : PositionerTable()) AddParameter(std::move(record));
}

std::optional<BYTE> PositionerParameterHandler::Known(ParameterId online, ParameterId offline) const {
    const CFdtVariant value = DeviceIsOnline() ? KnownDeviceValue(online).value : GetValue(offline);
    return value.IsEmpty() ? std::nullopt : std::optional(ByteOf(value));
}

// A mode that is not known counts as not out of service.
std::optional<bool> PositionerParameterHandler::OutOfService() const {
    const auto mode = Known(par::TransducerActualMode, par::TransducerActualMode);
    if (!mode) return std::nullopt;
    return BlockMode{*mode} == BlockMode::OutOfService;
}

// A lock that was read on this link and then forgotten may still be on; one never read counts as off, so that the
// pages open on a device whose lock is not read. Offline the data set's mirror stands in for the device.
std::optional<bool> PositionerParameterHandler::Unlocked() const {
    if (!DeviceIsOnline()) return WriteLock{ByteOf(GetValue(par::WriteLockMirror))} == WriteLock::Unlocked;
    const DeviceKnowledge lock = KnownDeviceValue(par::WriteLockTrigger);
    if (lock.forgotten) return std::nullopt;
    return WriteLock{ByteOf(lock.value)} == WriteLock::Unlocked;
}

std::optional<ControlMode> PositionerParameterHandler::KnownControlMode() const {
    const auto mode = Known(par::ControlModeTrigger, par::ControlMode);
    return mode ? std::optional(ControlMode{*mode}) : std::nullopt;
}

std::optional<bool> PositionerParameterHandler::IsParameterValid(ParameterId target) const {
    switch (target) {
        case par::ControlModeButton: return OutOfService().value_or(false);
        case par::DiscreteWriteButton: {
            const auto mode = KnownControlMode();
            return mode && *mode != ControlMode::Position;
        }
        default: return std::nullopt;
    }
}

std::optional<Access> PositionerParameterHandler::GetParameterEditable(ParameterId target) const {
    switch (target) {
        case par::WriteLock: return Access::Closed;
        case par::AOTargetMode:
        case par::OpenTargetMode: return TargetModeAccess(target);
        case par::CloseTargetMode:
        case par::StopTargetMode: return std::nullopt;
        case par::AOOutValue:
        case par::AOOutQuality: return OutputAccess(kAnalog);
        default: return IsDiscreteOutput(target) ? OutputAccess(kDiscrete) : MayConfigure();
    }
}

Access PositionerParameterHandler::MayConfigure() const {
    return EditableIfBoth(OutOfService(), Unlocked());
}

// Only the output block that drives the valve may have its mode changed, and until the device has told its control
// mode, neither is known to. No data set holds the control mode, so offline it is not known either.
Access PositionerParameterHandler::TargetModeAccess(ParameterId target) const {
    const auto mode = KnownControlMode();
    if (!DeviceIsOnline() || !mode) return Access::Undecided;
    return EditableIf(*mode != (target == par::AOTargetMode ? ControlMode::Discrete : ControlMode::Position));
}

// An output block's values stay locked while its mode is not known, as offline, and after a new mode until the gate
// opens them again. While the mode is not known for a moment they wait: the same mode told again opens them.
Access PositionerParameterHandler::OutputAccess(OutputBlock block) const {
    const Gate& gate = kGates[block];
    if (ByteOf(GetValue(gate.gate)) != gate.open) return Access::Closed;
    if (!DeviceIsOnline() || KnownDeviceValue(gate.mode).value.IsEmpty()) return Access::Undecided;
    return EditableIf(m_outputsOpened[block]);
}

void PositionerParameterHandler::KnownValueChanged(ParameterId id, ValueSource source, const CFdtVariant&) {
    for (const OutputBlock block : {kAnalog, kDiscrete}) {
        const Gate& gate = kGates[block];
        if (source == ValueSource::DataSet && id == gate.gate)
            m_outputsOpened[block] = ByteOf(GetValue(id)) == gate.open;
        if (source == ValueSource::Device && id == gate.mode) NoteBlockMode(block);
    }
    // A mirror follows its trigger into not being known, too.
    if (source == ValueSource::Device && GetDeviceValue(id).IsEmpty()) {
        if (id == par::WriteLockTrigger) SetDeviceValue(par::WriteLockMirror, {});
        if (id == par::AOModeTrigger) SetDeviceValue(par::AOModeMirror, {});
    }
}

// The first mode told on a link is new to an opening made before it.
void PositionerParameterHandler::NoteBlockMode(OutputBlock block) {
    const CFdtVariant told = GetDeviceValue(kGates[block].mode);
    if (told.IsEmpty()) return;
    if (m_modesTold[block] != ByteOf(told)) m_outputsOpened[block] = false;
    m_modesTold[block] = ByteOf(told);
}

// Nothing that the device told before stands for what it holds now, so no opening lasts.
void PositionerParameterHandler::OnDeviceValuesForgotten() {
    for (const OutputBlock block : {kAnalog, kDiscrete}) {
        m_outputsOpened[block] = false;
        m_modesTold[block].reset();
    }
}

CFdtVariant PositionerParameterHandler::PresentValue(ParameterId id) const {
    return DeviceIsOnline() ? GetDeviceValue(id) : GetValue(id);
}

// A mirror follows its trigger in both of its values, so it is stored here and nothing is left to answer.
CFdtVariant PositionerParameterHandler::GetRelatedValue(const Relation& relation) {
    const bool lock = relation.source == par::WriteLockTrigger;
    const ParameterId trigger = lock ? par::WriteLockTrigger : par::AOModeTrigger;
    const ParameterId mirror = lock ? par::WriteLockMirror : par::AOModeMirror;
    // The lock is the device's alone; offline the mode's mirror follows the data set.
    const auto valueOf = [&](ParameterId id) { return lock ? GetDeviceValue(id) : PresentValue(id); };

    // A trigger whose value is not known leaves the mirror nothing to follow: the data set keeps the last value known.
    const CFdtVariant triggerValue = valueOf(trigger);
    if (triggerValue.IsEmpty()) {
        if (DeviceIsOnline()) SetDeviceValue(mirror, {});
        return {};
    }
    const BYTE value = ByteOf(triggerValue);
    const CFdtVariant mirrored = valueOf(mirror);
    if (!mirrored.IsEmpty() && value == ByteOf(mirrored)) return {};

    if (DeviceIsOnline()) SetDeviceValue(mirror, value);
    Attempt([&] { StoreValue(mirror, value); });
    return {};
}
