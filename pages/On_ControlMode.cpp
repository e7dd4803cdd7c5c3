#include "pages/On_ControlMode.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_ControlModeIds.h"
#include "pages/common/ModeCommands.h"
#include "pages/common/PageIds.h"

namespace {

constexpr CActXParInfo kMap[] = {
    Choice(par::TransducerActualMode, L"TBActual", IDC_ACTUAL_MODE).Unmarked(),
    Choice(par::ControlMode, L"PosControlMode", IDC_CONTROL_MODE).Unmarked(),
    // The parameter is valid, and so the button shown, only out of service.
    {par::ControlModeButton, L"ValidityTarget", IDC_TOGGLE_CONTROL_MODE, L"Toggle Control mode"},
};

void OnToggleMode(DeviceCommand& device) {
    if (!device.Online()) return;
    const auto target = device.Read<BlockMode>(par::TransducerTargetMode);
    device.Refresh({par::ControlMode});
    // Whichever of the mode's writes the device takes may change the output blocks' modes too.
    device.RefreshAtTheEnd({par::TransducerActualMode});
    device.RefreshAndStoreAtTheEnd({par::OpenActualMode, par::OpenTargetMode, par::AOActualMode});
    ToggleModeFrom(device, target);
}

void OnToggleControlMode(DeviceCommand& device) {
    if (!device.Online()) return;
    const bool discrete = device.Read<ControlMode>(par::ControlMode) == ControlMode::Discrete;
    device.RefreshAndStoreAtTheEnd({par::ControlMode, par::OpenTargetMode, par::AOActualMode});
    device.Write(par::ControlModeCommand, discrete ? ControlMode::Position : ControlMode::Discrete);
    device.SetOutcome(discrete ? L"The positioner was switched to position control."
                               : L"The positioner was switched to discrete control.");
    device.Pause(kSettlingTime);
}

constexpr PageButton kButtons[] = {
    {IDC_TOGGLE_MODE, OnToggleMode},
    {IDC_TOGGLE_CONTROL_MODE, OnToggleControlMode},
};

}  // namespace

COn_ControlMode::COn_ControlMode() : OnlinePage(CLSID_On_ControlMode, IDD_CONTROL_MODE, kMap, kButtons) {}
