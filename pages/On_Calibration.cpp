#include "pages/On_Calibration.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_CalibrationIds.h"
#include "pages/common/ModeCommands.h"
#include "pages/common/PageIds.h"
#include "platform/Text.h"

namespace {

// Only after this time does the status tell of the calibration that was just commanded.
constexpr std::chrono::seconds kStartTime{10};
// Far beyond what the slowest actuator takes.
constexpr std::chrono::minutes kTimeLimit{60};

void OnAutoCalibration(DeviceCommand& device, Calibration calibration, const wchar_t* name) {
    const std::wstring question =
        FormatBSTR(L"This will start Autocalibration %s and the positioner will be taken OOS. Will you proceed?", name);
    if (!device.Confirm(question.c_str()) || !device.Connected()) return;

    device.SetFailureOutcome(L"The calibration was not started. Check the mode of the positioner.");
    TakeOutOfService(device);

    device.SetFailureOutcome(L"The calibration was not confirmed, and the positioner is left out of service.");
    device.Write(par::CalibrationCommand, calibration);
    device.Pause(kStartTime);
    device.WaitWhile(
        par::CalibrationStatus, [](BYTE status) { return status == kCalibrationRunning; }, kTimeLimit);
    // The link must still answer before the user is told of a success.
    device.Require({par::CalibrationStatus, par::CalibrationStatus});
    device.Inform(L"Calibration is done");

    if (!OfferReturnToAuto(device)) return;
    // What a calibration may have changed.
    device.RefreshRangeAtTheEnd(par::CalibrationStatus, par::KDFine);
    device.RefreshRangeAtTheEnd(par::ActuatorDirection, par::PstResult3);
}

constexpr PageButton kButtons[] = {
    {IDC_AUTO_1, [](DeviceCommand& device) { OnAutoCalibration(device, Calibration::Auto1, L"1"); }},
    {IDC_AUTO_2, [](DeviceCommand& device) { OnAutoCalibration(device, Calibration::Auto2, L"2"); }},
    {IDC_AUTO_HF, [](DeviceCommand& device) { OnAutoCalibration(device, Calibration::AutoHF, L"HF"); }},
};

}  // namespace

COn_Calibration::COn_Calibration() : OnlinePage(CLSID_On_Calibration, IDD_CALIBRATION, {}, kButtons) {}
