#pragma once

#include "pages/common/DeviceCommand.h"
#include "parameters/PositionerValues.h"

// What the positioner needs to settle after a change of its mode or its lock.
inline constexpr std::chrono::milliseconds kSettlingTime{3000};

// Both writes of a mode change, each with its pause.
void SwitchMode(DeviceCommand& device, BlockMode mode);

// Switches from Auto to out of service or back, and shows the new actual mode. From any other mode there is no way to
// toggle: the user is told so, and the answer is false. The mode change ends the procedure.
bool ToggleModeFrom(DeviceCommand& device, BlockMode current);

// The "Toggle mode" button, which goes by the target mode.
void ToggleMode(DeviceCommand& device);

// For a procedure that ends by offering the return to Auto. From here on, the command ends by reading the actual mode
// into the data set, as that offer does, also when it stops on the way.
void TakeOutOfService(DeviceCommand& device);

// After a procedure that took the positioner out of service, at its end. True when the user had it put back into Auto.
// Any message of the command ends by saying whether the device took the return, or that the positioner is left out of
// service.
bool OfferReturnToAuto(DeviceCommand& device);
