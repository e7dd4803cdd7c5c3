#include "pages/On_DiscrControl.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_DiscrControlIds.h"
#include "pages/common/OutputValueControl.h"
#include "pages/common/PageIds.h"

namespace {

constexpr ULONG kStatusPeriod = 10'000;

constexpr CActXParInfo kMap[] = {
    Choice(par::OpenTargetMode, L"DOTargetMode", IDC_TARGET_MODE),
    Field(par::OpenActualMode, L"DOActualModeOpen", IDC_ACTUAL_MODE).Masked(kFixedState).Every(1000),

    Field(par::OpenOutValue, L"OpenOutValue", IDC_OPEN_OUTPUT, L"%d"),
    Choice(par::OpenOutQuality, L"OpenOutVQuality", IDC_OPEN_QUALITY),
    Reading(par::OpenOutStatus, L"OpenStatus", IDC_OPEN_STATUS).Every(kStatusPeriod),

    Field(par::CloseOutValue, L"CloseOutValue", IDC_CLOSE_OUTPUT, L"%d"),
    Choice(par::CloseOutQuality, L"CloseOutVQuality", IDC_CLOSE_QUALITY),
    Reading(par::CloseOutStatus, L"CloseStatus", IDC_CLOSE_STATUS).Every(kStatusPeriod),

    Field(par::StopOutValue, L"StopOutValue", IDC_STOP_OUTPUT, L"%d"),
    Choice(par::StopOutQuality, L"StopOutVQuality", IDC_STOP_QUALITY),
    Reading(par::StopOutStatus, L"StopStatus", IDC_STOP_STATUS).Every(kStatusPeriod),

    // The parameter is valid, and so the button shown, only in discrete control.
    {par::DiscreteWriteButton, L"DOModeTarget", IDC_WRITE_TO_DEVICE, L"Write to Device"},
};

constexpr OutputValueControl kOutputs{
    .controlMode = ControlMode::Discrete,
    .wrongControlMode = L"Access denied. Device is in Continuous Control Mode",
    .blockMode = par::OpenActualMode,
    .wrongBlockMode = L"Access denied. DO Control is not in Man Mode",
    .shown = {par::OpenOutValue, par::OpenOutQuality, par::CloseOutValue, par::CloseOutQuality, par::StopOutValue,
              par::StopOutQuality, par::OpenTargetMode},
    .gate = par::DOOutputGate,
    .granted = kDOOutputGateOpen,
    .refused = kDOOutputGateClosed,
};

// What the open block needs to take over a target mode that has just been applied.
constexpr std::chrono::seconds kAdoptionTime{4};

// Apply reaches the open block only. This gives its target mode to all three.
void OnWriteToDevice(DeviceCommand& device) {
    if (!device.Online()) return;
    device.Pause(kAdoptionTime);
    const auto mode = device.Read<BlockMode>(par::OpenTargetMode);

    device.SetFailureOutcome(L"The three blocks may be in different modes.");
    device.RefreshAtTheEnd({par::CloseActualMode, par::StopActualMode});
    for (const ParameterId block : {par::OpenTargetMode, par::CloseTargetMode, par::StopTargetMode})
        device.Write(block, mode);
    device.Store(par::OpenTargetMode, mode);
}

void OnOpenOutputValueControl(DeviceCommand& device) {
    kOutputs.Open(device);
}

void OnRefreshOutputValue(DeviceCommand& device) {
    if (!device.Online()) return;
    device.Refresh({par::OpenSetpoint, par::OpenOutValue, par::OpenOutQuality, par::OpenOutStatus});
    device.Refresh({par::CloseSetpoint, par::CloseOutValue, par::CloseOutQuality, par::CloseOutStatus});
    device.Refresh({par::StopSetpoint, par::StopOutValue, par::StopOutQuality, par::StopOutStatus});
}

constexpr PageButton kButtons[] = {
    {IDC_WRITE_TO_DEVICE, OnWriteToDevice},
    {IDC_OPEN_OUTPUT_CONTROL, OnOpenOutputValueControl, PageButton::OnceFilled},
    {IDC_REFRESH_OUTPUTS, OnRefreshOutputValue, PageButton::OnceFilled},
};

}  // namespace

COn_DiscrControl::COn_DiscrControl() : OnlinePage(CLSID_On_DiscrControl, IDD_DISCR_CONTROL, kMap, kButtons) {}
