#include "parameters/PositionerParameterHandler.h"

#include "parameters/PositionerTable.h"
#include "support/VariantConversion.h"

namespace {

// A value that has not been read yet counts as 0.
BYTE ByteOf(const VARIANT& value) {
    return TryConvert<BYTE>(value).value_or(0);
}

bool IsOutOfService(const VARIANT& mode) {
    return BlockMode{ByteOf(mode)} == BlockMode::OutOfService;
}

// The reserved ids have no records, so the relation engine skips them; their relations name them all the same.
bool IsConfiguration(ParameterId id) {
    return id == par::ControlMode || (id >= par::Deadzone && id <= par::PstLatency) || id == par::Reserved1066 ||
           id == par::Reserved1067;
}

bool IsAnalogOutput(ParameterId id) {
    return id == par::AOOutValue || id == par::AOOutQuality;
}

bool IsDiscreteOutput(ParameterId id) {
    return id == par::OpenOutValue || id == par::OpenOutQuality || id == par::CloseOutValue ||
           id == par::CloseOutQuality || id == par::StopOutValue || id == par::StopOutQuality;
}

std::optional<bool> LockedIf(bool condition) {
    return condition ? std::optional(false) : std::nullopt;
}

}  // namespace

void PositionerParameterHandler::InitParameters() {
    for (ParInfo& record : PositionerTable()) AddParameter(std::move(record));
}

CFdtVariant PositionerParameterHandler::PresentValue(ParameterId id) const {
    return DeviceIsOnline() ? GetDeviceValue(id) : GetValue(id);
}

std::optional<bool> PositionerParameterHandler::IsParameterValid(const Relation& relation) {
    switch (relation.target) {
        case par::ControlModeButton: return IsOutOfService(PresentValue(par::TransducerActualMode));
        case par::DiscreteWriteButton:
            return ControlMode{ByteOf(PresentValue(par::ControlMode))} != ControlMode::Position;
        default: return std::nullopt;
    }
}

std::optional<bool> PositionerParameterHandler::GetParameterEditable(const Relation& relation) {
    const ParameterId target = relation.target;
    switch (relation.source) {
        case par::ControlModeTrigger: return DeviceIsOnline() ? IsTargetModeEditable(target) : std::nullopt;

        // A new block mode locks the valve outputs, and only their gates open them again.
        case par::OpenModeTrigger: return LockedIf(HasNewMode(par::OpenModeTrigger) && IsDiscreteOutput(target));
        case par::AOModeMirror: return LockedIf(HasNewMode(par::AOModeTrigger) && IsAnalogOutput(target));
        case par::AOOutputGate: return ByteOf(GetValue(par::AOOutputGate)) == kAOOutputGateOpen;
        case par::DOOutputGate: return ByteOf(GetValue(par::DOOutputGate)) == kDOOutputGateOpen;

        // Offline the device's values are the last connection's or none, and would lock what the data set allows.
        case par::WriteLockMirror: return MayConfigure();
        default:
            if (!IsConfiguration(target)) return LockedIf(target == par::WriteLock);
            return MayConfigure();
    }
}

// Working out forgotten values brings no new mode: an output that its gate opened stays open when another value is
// forgotten, and locks when the block's own mode is no longer known.
bool PositionerParameterHandler::HasNewMode(ParameterId mode) const {
    return DeviceIsOnline() && (!RethinkingForgottenValues() || GetDeviceValue(mode).IsEmpty());
}

bool PositionerParameterHandler::MayConfigure() const {
    return IsOutOfService(PresentValue(par::TransducerActualMode)) && Lock() == WriteLock::Unlocked;
}

// A lock that was read on this link and then forgotten may still be on; one never read counts as off, so that the
// pages open on a device whose lock is not read. Offline the data set stands in for the device.
WriteLock PositionerParameterHandler::Lock() const {
    if (!DeviceIsOnline()) return WriteLock{ByteOf(GetValue(par::WriteLockMirror))};
    // The lock's byte has two names and a mirror, and a command or the mirror's rule can forget one of them alone.
    for (const ParameterId id : {par::WriteLock, par::WriteLockTrigger, par::WriteLockMirror})
        if (WasForgotten(id)) return WriteLock::Locked;
    return WriteLock{ByteOf(GetDeviceValue(par::WriteLockMirror))};
}

// Only the output block that drives the valve may have its mode changed, and until the device has told its control
// mode, neither is known to.
std::optional<bool> PositionerParameterHandler::IsTargetModeEditable(ParameterId target) const {
    const CFdtVariant value = GetDeviceValue(par::ControlModeTrigger);
    const ControlMode mode{ByteOf(value)};
    switch (target) {
        case par::AOOutValue: return false;
        case par::AOTargetMode: return !value.IsEmpty() && mode != ControlMode::Discrete;
        case par::OpenTargetMode: return !value.IsEmpty() && mode != ControlMode::Position;
        default: return std::nullopt;
    }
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
    // Nothing new has come from the device, and a forgetting stores nothing.
    if (RethinkingForgottenValues()) return {};
    const BYTE value = ByteOf(triggerValue);
    const CFdtVariant mirrored = valueOf(mirror);
    if (!mirrored.IsEmpty() && value == ByteOf(mirrored)) return {};

    // Storing a lock that the data set remembers from an earlier connection sets off no relation.
    const bool remembered = lock && value == ByteOf(GetValue(mirror));
    if (DeviceIsOnline()) SetDeviceValue(mirror, value);
    Attempt([&] { StoreValue(mirror, value); });
    if (remembered) EvaluateExpression(mirror, ValueSource::Device);
    return {};
}
