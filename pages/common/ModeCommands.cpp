#include "pages/common/ModeCommands.h"

#include <algorithm>

namespace {

// What the user is told of a mode change that the device has confirmed, when the command ends with a message.
struct ModeChange {
    BlockMode mode;
    const wchar_t* taken;
};
constexpr ModeChange kModeChanges[] = {
    {BlockMode::OutOfService, L"The positioner was taken out of service."},
    {BlockMode::Auto, L"The positioner was returned to Auto."},
};

// Nothing after it can change the mode that the command leaves the positioner in.
void SwitchModeToTheEnd(DeviceCommand& device, BlockMode mode) {
    SwitchMode(device, mode);
    device.SetOutcome(std::ranges::find(kModeChanges, mode, &ModeChange::mode)->taken);
}

}  // namespace

void SwitchMode(DeviceCommand& device, BlockMode mode) {
    for (const ParameterId command : {par::FirstModeCommand, par::SecondModeCommand}) {
        device.Write(command, mode);
        device.Pause(kSettlingTime);
    }
}

bool ToggleModeFrom(DeviceCommand& device, BlockMode current) {
    if (current != BlockMode::Auto && current != BlockMode::OutOfService) {
        device.Refuse(L"Access denied. Device is neither in Auto nor in Out of Service Mode");
        return false;
    }
    device.RefreshAtTheEnd({par::TransducerActualMode});
    SwitchModeToTheEnd(device, current == BlockMode::Auto ? BlockMode::OutOfService : BlockMode::Auto);
    return true;
}

void ToggleMode(DeviceCommand& device) {
    if (device.Online()) ToggleModeFrom(device, device.Read<BlockMode>(par::TransducerTargetMode));
}

void TakeOutOfService(DeviceCommand& device) {
    device.RefreshAndStoreAtTheEnd({par::TransducerActualMode});
    SwitchMode(device, BlockMode::OutOfService);
}

bool OfferReturnToAuto(DeviceCommand& device) {
    const bool wanted = device.Confirm(L"The positioner will be taken into AUTO mode. Will you proceed?");
    device.RefreshAndStoreAtTheEnd({par::TransducerActualMode});
    if (!wanted) {
        device.SetOutcome(L"The positioner is left out of service.");
        return false;
    }
    device.SetFailureOutcome(L"The positioner may still be out of service.");
    SwitchModeToTheEnd(device, BlockMode::Auto);
    return true;
}
