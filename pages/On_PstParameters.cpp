#include "pages/On_PstParameters.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_PstParametersIds.h"
#include "pages/common/ModeCommands.h"
#include "pages/common/PageIds.h"

namespace {

constexpr ULONG kPeriod = 30'000;

constexpr CActXParInfo Result(ULONG id, const wchar_t* name, int controlId, const wchar_t* format = L"") {
    return Reading(id, name, controlId, format).Masked(kNeverEditable).Every(10'000);
}

constexpr CActXParInfo kMap[] = {
    Choice(par::TransducerActualMode, L"TBActual", IDC_ACTUAL_MODE),

    Choice(par::PstMode, L"PSTMode", IDC_PST_MODE).Every(kPeriod),
    Field(par::PstStartPosition, L"StartPosition", IDC_START_POSITION, L"%.1f").Every(kPeriod),
    Field(par::PstTargetPosition1, L"TargetPosition1", IDC_TARGET_POSITION_1, L"%.1f").Every(kPeriod),
    Field(par::PstTargetPosition2, L"TargetPosition2", IDC_TARGET_POSITION_2, L"%.1f").Every(kPeriod),
    Field(par::PstTolerance, L"Tolerance", IDC_TOLERANCE, L"%.1f").Every(kPeriod),
    Field(par::PstInterval, L"Interval", IDC_INTERVAL, L"%d").Every(kPeriod),
    Field(par::PstLimitTime, L"PSTLimitTime", IDC_LIMIT_TIME, L"%d").Every(kPeriod),
    Field(par::PstLatency, L"PSTLatency", IDC_LATENCY, L"%d").Every(kPeriod),

    Result(par::PstTime1, L"PST1", IDC_TIME_1, L"%.1f"),
    Result(par::PstResult1, L"PSTResult1", IDC_RESULT_1),
    Result(par::PstTime2, L"PST2", IDC_TIME_2, L"%.1f"),
    Result(par::PstResult2, L"PSTResult2", IDC_RESULT_2),
    Result(par::PstTime3, L"PST3", IDC_TIME_3, L"%.1f"),
    Result(par::PstResult3, L"PSTResult3", IDC_RESULT_3),
};

// At the longest limit time and latency, the three strokes take 33 minutes.
constexpr std::chrono::minutes kTimeLimit{45};

constexpr std::initializer_list<ParameterId> kResults = {par::PstTime1,   par::PstResult1, par::PstTime2,
                                                         par::PstResult2, par::PstTime3,   par::PstResult3};

void OnPerformPst(DeviceCommand& device) {
    if (!device.Confirm(L"This will start Partial Stroke Test and the positioner will be taken OOS. Will you proceed?"))
        return;
    if (!device.Connected()) return;

    device.SetFailureOutcome(L"The partial stroke test was not started. Check the mode of the positioner.");
    TakeOutOfService(device);
    // The page shows the mode, and would show Auto all through the test and the question whether to return to it.
    device.Refresh({par::TransducerActualMode});

    device.SetFailureOutcome(L"The partial stroke test gave no result, and the positioner is left out of service.");
    // Unless they are read, the page would pass the previous test's results off as this one's.
    device.Write(par::DeviceCommand, PositionerCommand::PartialStrokeTest, kResults);
    device.Pause(kSettlingTime);
    device.WaitWhile(
        par::StatusFunctionByte, [](BYTE functions) { return functions & kPstRunningBit; }, kTimeLimit);

    // The test has run, so a result that cannot be read, refused or unanswered, leaves the return to Auto to be had.
    device.Pause(kSettlingTime);
    device.RefreshAndGoOn(kResults);
    device.Inform(L"Partial Stroke Test is done");

    OfferReturnToAuto(device);
}

constexpr PageButton kButtons[] = {
    {IDC_TOGGLE_MODE, ToggleMode},
    {IDC_PERFORM_PST, OnPerformPst},
};

}  // namespace

COn_PstParameters::COn_PstParameters() : OnlinePage(CLSID_On_PstParameters, IDD_PST_PARAMETERS, kMap, kButtons) {}
