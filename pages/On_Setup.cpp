#include "pages/On_Setup.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_SetupIds.h"
#include "pages/common/ModeCommands.h"
#include "pages/common/PageIds.h"

namespace {

constexpr ULONG kPeriod = 40'000;

constexpr CActXParInfo kMap[] = {
    Choice(par::ActuatorDirection, L"ActuatorDirection", IDC_ACTUATOR_DIRECTION).Every(kPeriod),
    Choice(par::TransducerActualMode, L"TBActual", IDC_ACTUAL_MODE).Unmarked(),
    Field(par::PVZero, L"PVZero", IDC_PV_ZERO, L"%d").Every(kPeriod),
    Field(par::PVEnd, L"PVEnd", IDC_PV_END, L"%d").Every(kPeriod),
    Field(par::TightShutOpen, L"TShutOpen", IDC_TIGHT_SHUT_OPEN, L"%.1f").Every(kPeriod),
    Field(par::TightShutClose, L"TShutClose", IDC_TIGHT_SHUT_CLOSE, L"%.1f").Every(kPeriod),
    // The parameter table names the two pairs of alarm limits the other way round: the outer pair is index 554.
    Field(par::LoAlarm, L"LoLoAlarm", IDC_LO_LO_ALARM, L"%.1f").Every(kPeriod),
    Field(par::HiAlarm, L"HiHiAlarm", IDC_HI_HI_ALARM, L"%.1f").Every(kPeriod),
    Field(par::LoLoAlarm, L"LoAlarm", IDC_LO_ALARM, L"%.1f").Every(kPeriod),
    Field(par::HiHiAlarm, L"HiAlarm", IDC_HI_ALARM, L"%.1f").Every(kPeriod),
    Field(par::DeviationDeadband, L"DevDeadband", IDC_DEVIATION_DEADBAND, L"%.1f").Every(kPeriod),
    Field(par::DeviationTime, L"DevTime", IDC_DEVIATION_TIME, L"%.1f").Every(kPeriod),
    Field(par::NominalValveStroke, L"eNominalValveStrokeID", IDC_TRAVEL_LIMIT, L"%.1f").Every(kPeriod),
    Reading(par::TotalValveTravel, L"eTotalValveTravelID", IDC_TOTAL_TRAVEL, L"%.1f").Every(1000),
};

constexpr PageButton kButtons[] = {{IDC_TOGGLE_MODE, ToggleMode}};

}  // namespace

COn_Setup::COn_Setup() : OnlinePage(CLSID_On_Setup, IDD_SETUP, kMap, kButtons) {}
