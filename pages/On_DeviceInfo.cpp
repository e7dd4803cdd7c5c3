#include "pages/On_DeviceInfo.h"

#include <algorithm>
#include <iterator>

#include "interfaces/VK_6930_FF.h"
#include "pages/On_DeviceInfoIds.h"
#include "pages/common/ModeCommands.h"
#include "pages/common/PageIds.h"

namespace {

constexpr CActXParInfo Identification(const CActXParInfo& entry) {
    return entry.Masked(kFixedState).Every(30'000);
}

constexpr CActXParInfo kMap[] = {
    Choice(par::TransducerActualMode, L"TBActual", IDC_ACTUAL_MODE).Unmarked(),
    Identification(Field(par::DeviceTypeCode, L"ePBDeviceTypeID", IDC_DEVICE_TYPE, L"%d")),
    Identification(Field(par::DeviceRevision, L"ePBDeviceRevID", IDC_DEVICE_REVISION, L"%d")),
    Identification(Field(par::FirmwareRevision, L"FF_FWRevID", IDC_FF_SOFTWARE_REVISION, L"%s")),
    Identification(Field(par::SoftwareRevision, L"PO_SW_RevID", IDC_PO_SOFTWARE_REVISION, L"%s")),
    Identification(Choice(par::Manufacturer, L"Manufacturer", IDC_MANUFACTURER)),
    Identification(Field(par::HardwareRevision, L"HWRevisionID", IDC_HARDWARE_REVISION, L"%s")),
    Choice(par::WriteLock, L"WriteLock", IDC_WRITE_LOCK).Unmarked(),
    Identification(Field(par::SerialNumber, L"POSerNumber", IDC_SERIAL_NUMBER, L"%s")),
};

// Unlike the other pages, this one goes by the actual mode.
void OnToggleMode(DeviceCommand& device) {
    if (device.Online()) ToggleModeFrom(device, device.Read<BlockMode>(par::TransducerActualMode));
}

// The toggle from each state of the lock, and what the user is told once the device has confirmed it.
struct LockToggle {
    WriteLock from, to;
    const wchar_t* taken;
};
constexpr LockToggle kLockToggles[] = {
    {WriteLock::Locked, WriteLock::Unlocked, L"The positioner was unlocked."},
    {WriteLock::Unlocked, WriteLock::Locked, L"The positioner was locked."},
};

void OnToggleWriteLock(DeviceCommand& device) {
    if (!device.Online()) return;
    const auto mode = device.Read<BlockMode>(par::TransducerActualMode);
    const auto lock = device.Read<WriteLock>(par::WriteLock);
    if (mode == BlockMode::Auto) return device.Refuse(L"Access denied. Device is not in Out of Service Mode");
    const auto toggle = std::ranges::find(kLockToggles, lock, &LockToggle::from);
    if (toggle == std::end(kLockToggles))
        return device.Refuse(L"Access denied. The state of the write lock is not known");

    device.Write(par::WriteLockCommand, toggle->to, {par::WriteLock});
    device.SetOutcome(toggle->taken);
    device.Pause(kSettlingTime);
    device.Refresh({par::WriteLock});
    device.Pause(kSettlingTime);
    device.Refresh({par::TransducerActualMode});
}

constexpr PageButton kButtons[] = {
    {IDC_TOGGLE_MODE, OnToggleMode},
    {IDC_TOGGLE_WRITE_LOCK, OnToggleWriteLock, PageButton::OnceFilled},
};

}  // namespace

COn_DeviceInfo::COn_DeviceInfo() : OnlinePage(CLSID_On_DeviceInfo, IDD_DEVICE_INFO, kMap, kButtons) {}
