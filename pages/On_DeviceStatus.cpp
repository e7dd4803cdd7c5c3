#include "pages/On_DeviceStatus.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_DeviceStatusIds.h"
#include "pages/common/PageIds.h"
#include "parameters/ParameterIds.h"

namespace {

constexpr CActXParInfo Lamps(ULONG id, int displayId) {
    return Reading(id, L"Device Status", displayId).Masked(kNeverEditable).Every(1000);
}

constexpr CActXParInfo kMap[] = {
    Lamps(par::StatusErrors, IDC_ERROR_LAMPS),
    Lamps(par::StatusAlarms, IDC_WARNING_LAMPS),
    Lamps(par::StatusFunctions, IDC_FUNCTION_LAMPS),
    Lamps(par::StatusTravel, IDC_TRAVEL_LAMPS),
};

}  // namespace

COn_DeviceStatus::COn_DeviceStatus() : OnlinePage(CLSID_On_DeviceStatus, IDD_DEVICE_STATUS, kMap) {}
