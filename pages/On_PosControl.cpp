#include "pages/On_PosControl.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_PosControlIds.h"
#include "pages/common/OutputValueControl.h"
#include "pages/common/PageIds.h"

namespace {

constexpr ULONG kPeriod = 7000;

// A bar takes its rows as the value, the lower end and the upper end.
constexpr CActXParInfo kMap[] = {
    Reading(par::AOSetpoint, L"", IDC_SETPOINT_BAR, L"%.1f").Every(kPeriod),
    {par::BarMin, L"BarMin", IDC_SETPOINT_BAR, L"%.1f"},
    {par::BarMax, L"BarMax", IDC_SETPOINT_BAR, L"%.1f"},
    Reading(par::Readback, L"", IDC_READBACK_BAR, L"%.1f").Every(kPeriod),
    {par::BarMin, L"BarMin", IDC_READBACK_BAR, L"%.1f"},
    {par::BarMax, L"BarMax", IDC_READBACK_BAR, L"%.1f"},

    Choice(par::AOTargetMode, L"AOTargetMode", IDC_TARGET_MODE),
    Reading(par::AOActualMode, L"AOActualMode", IDC_ACTUAL_MODE).Every(2000),

    Reading(par::AOSetpoint, L"AOSetPoint", IDC_SETPOINT, L"%.1f").Every(kPeriod),
    Reading(par::AOSetpointQuality, L"AOSPQuality", IDC_SETPOINT_QUALITY).Every(kPeriod),
    Reading(par::AOSetpointStatus, L"AOSPStatus", IDC_SETPOINT_STATUS).Every(kPeriod),

    Field(par::AOOutValue, L"AOOutputValue", IDC_OUTPUT, L"%.1f"),
    Choice(par::AOOutQuality, L"AOOVQuality", IDC_OUTPUT_QUALITY),
    Choice(par::AOOutStatus, L"AOOVStatus", IDC_OUTPUT_STATUS),

    Reading(par::Readback, L"AOReadbackValue", IDC_READBACK, L"%.1f").Every(kPeriod),
    Reading(par::ReadbackQuality, L"AORVQuality", IDC_READBACK_QUALITY).Every(kPeriod),
    Reading(par::ReadbackStatus, L"AORVStatus", IDC_READBACK_STATUS).Every(kPeriod),
};

constexpr OutputValueControl kOutput{
    .controlMode = ControlMode::Position,
    .wrongControlMode = L"Access denied. Device is in Discrete Control Mode",
    .blockMode = par::AOActualMode,
    .wrongBlockMode = L"Access denied. AO Control is not in Man Mode",
    .shown = {par::AOOutValue, par::AOOutQuality, par::AOOutStatus, par::AOTargetMode},
    .gate = par::AOOutputGate,
    .granted = kAOOutputGateOpen,
    .refused = kAOOutputGateClosed,
};

void OnOpenOutputValueControl(DeviceCommand& device) {
    kOutput.Open(device);
}

constexpr PageButton kButtons[] = {{IDC_OPEN_OUTPUT_CONTROL, OnOpenOutputValueControl, PageButton::OnceFilled}};

}  // namespace

COn_PosControl::COn_PosControl() : OnlinePage(CLSID_On_PosControl, IDD_POS_CONTROL, kMap, kButtons) {}
