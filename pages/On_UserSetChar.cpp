#include "pages/On_UserSetChar.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_UserSetCharIds.h"
#include "pages/common/ModeCommands.h"
#include "pages/common/PageIds.h"

namespace {

constexpr CActXParInfo kMap[] = {
    Choice(par::TransducerActualMode, L"TBActual", IDC_ACTUAL_MODE).Unmarked(),
    Choice(par::CurveType, L"CharCurveType", IDC_CURVE_TYPE),
    Field(par::UserSet0, L"UserSet0", IDC_USER_SET_0, L"%.1f"),
    Field(par::UserSet10, L"UserSet10", IDC_USER_SET_10, L"%.1f"),
    Field(par::UserSet20, L"UserSet20", IDC_USER_SET_20, L"%.1f"),
    Field(par::UserSet30, L"UserSet30", IDC_USER_SET_30, L"%.1f"),
    Field(par::UserSet40, L"UserSet40", IDC_USER_SET_40, L"%.1f"),
    Field(par::UserSet50, L"UserSet50", IDC_USER_SET_50, L"%.1f"),
    Field(par::UserSet60, L"UserSet60", IDC_USER_SET_60, L"%.1f"),
    Field(par::UserSet70, L"UserSet70", IDC_USER_SET_70, L"%.1f"),
    Field(par::UserSet80, L"UserSet80", IDC_USER_SET_80, L"%.1f"),
    Field(par::UserSet90, L"UserSet90", IDC_USER_SET_90, L"%.1f"),
    Field(par::UserSet100, L"UserSet100", IDC_USER_SET_100, L"%.1f"),
};

void OnReadFromDevice(DeviceCommand& device) {
    if (device.Online()) device.RefreshRange(par::UserSet0, par::UserSet100);
}

constexpr PageButton kButtons[] = {
    {IDC_TOGGLE_MODE, ToggleMode},
    {IDC_READ_FROM_DEVICE, OnReadFromDevice},
};

}  // namespace

COn_UserSetChar::COn_UserSetChar() : OnlinePage(CLSID_On_UserSetChar, IDD_USER_SET_CHAR, kMap, kButtons) {}
