#include "pages/common/OutputValueControl.h"

void OutputValueControl::Open(DeviceCommand& device) const {
    if (!device.Online()) return;
    const auto control = device.Read<ControlMode>(par::ControlMode);
    const auto block = device.Read<BlockMode>(blockMode);
    const auto transducer = device.Read<BlockMode>(par::TransducerTargetMode);
    device.Refresh(shown);

    const wchar_t* const refusal = control != controlMode          ? wrongControlMode
                                   : transducer != BlockMode::Auto ? L"Access denied. Device is not in Auto Mode"
                                   : block != BlockMode::Manual    ? wrongBlockMode
                                                                   : nullptr;
    // The gate acts when its value changes, and a new block mode may have locked the values behind an open gate.
    device.Store(gate, BYTE{0});
    device.Store(gate, refusal ? refused : granted);
    if (refusal) device.Refuse(refusal);
}
