#include "pages/common/ModeCommands.h"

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
    SwitchMode(device, current == BlockMode::Auto ? BlockMode::OutOfService : BlockMode::Auto);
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
    device.SetFailureOutcome(L"The positioner may still be out of service.");
    device.RefreshAndStoreAtTheEnd({par::TransducerActualMode});
    if (wanted) SwitchMode(device, BlockMode::Auto);
    return wanted;
}
