#include "pages/On_MasterReset.h"

#include "interfaces/VK_6930_FF.h"
#include "pages/On_MasterResetIds.h"
#include "pages/common/PageIds.h"
#include "parameters/PositionerValues.h"

namespace {

void Reset(DeviceCommand& device, PositionerCommand command, const wchar_t* question) {
    if (!device.Online() || !device.ConfirmWarning(question)) return;
    if (device.Read<BlockMode>(par::TransducerTargetMode) != BlockMode::OutOfService)
        return device.Refuse(L"Change Target mode to OOS mode");
    // A device that restarts behind a link that stays up, or that answers after the time-out, has been reset all the
    // same: the DTM cannot tell.
    device.WriteAndLetGo(par::DeviceCommand, command,
                         L"The device did not answer the reset command, so it may or may not have been reset. "
                         L"Please reconnect to Device and check its values.");
}

void OnDeviceReset(DeviceCommand& device) {
    Reset(device, PositionerCommand::Restart,
          L"Device will be taken into Reset state and disconnected. "
          L"Please reconnect to Device after Reset. Will you proceed?");
}

void OnFactoryReset(DeviceCommand& device) {
    Reset(device, PositionerCommand::FactoryReset,
          L"Device will be set to Factory Defaults and disconnected. "
          L"Please reconnect to Device after Factory Reset. Will you proceed?");
}

constexpr PageButton kButtons[] = {
    {IDC_DEVICE_RESET, OnDeviceReset, PageButton::OnceFilled},
    {IDC_FACTORY_RESET, OnFactoryReset, PageButton::OnceFilled},
};

}  // namespace

COn_MasterReset::COn_MasterReset() : OnlinePage(CLSID_On_MasterReset, IDD_MASTER_RESET, {}, kButtons) {}
