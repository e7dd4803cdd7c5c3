#pragma once

#include <initializer_list>

#include "pages/common/DeviceCommand.h"
#include "parameters/PositionerValues.h"

// Setting an output block's values by hand. The DTM keeps them locked behind a local parameter, the gate.
struct OutputValueControl {
    ControlMode controlMode;  // in which the block drives the valve
    const wchar_t* wrongControlMode;
    ParameterId blockMode;
    const wchar_t* wrongBlockMode;
    std::initializer_list<ParameterId> shown;  // read afresh, for the user to start from
    ParameterId gate;
    BYTE granted;
    BYTE refused;

    // Unlocks the values when the positioner is in Auto and the block drives the valve in Man. Otherwise locks them,
    // and tells the user why.
    void Open(DeviceCommand& device) const;
};
