#include "pages/On_Parameters.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_ParametersIds.h"
#include "pages/common/ModeCommands.h"
#include "pages/common/PageIds.h"

namespace {

constexpr ULONG kPeriod = 40'000;

constexpr CActXParInfo kMap[] = {
    Choice(par::TransducerActualMode, L"TBActual", IDC_ACTUAL_MODE).Unmarked(),
    Field(par::Deadzone, L"Deadband", IDC_DEADBAND, L"%.1f").Every(kPeriod),
    Field(par::KF, L"KF", IDC_KF, L"%d").Every(kPeriod),
    Field(par::KP, L"KP", IDC_KP, L"%d").Every(kPeriod),
    Field(par::KI, L"KI", IDC_KI, L"%d").Every(kPeriod),
    Field(par::KD, L"KD", IDC_KD, L"%d").Every(kPeriod),
    Field(par::KPFine, L"KP_", IDC_KP_FINE, L"%d").Every(kPeriod),
    Field(par::KIFine, L"KI_", IDC_KI_FINE, L"%d").Every(kPeriod),
    Field(par::KDFine, L"KD_", IDC_KD_FINE, L"%d").Every(kPeriod),
};

constexpr PageButton kButtons[] = {{IDC_TOGGLE_MODE, ToggleMode}};

}  // namespace

COn_Parameters::COn_Parameters() : OnlinePage(CLSID_On_Parameters, IDD_PARAMETERS, kMap, kButtons) {}
