#pragma once

#include "host/ObjectDictionary.h"

// The indexes that the simulated positioner acts on.
namespace od {

constexpr unsigned TransducerMode = 417, SecondTransducerMode = 492, WriteLock = 565, ControlMode = 555;
constexpr unsigned Feedback = 501, Readback = 505, TotalTravel = 516;
constexpr unsigned Command = 529, Status = 530, StrokeResults = 553, CalibrationCommand = 556, CalibrationStatus = 557;
constexpr unsigned AnalogMode = 615, AnalogSetpoint = 618, AnalogOutput = 619, AnalogReadback = 626;

// The members of a mode, and of a value with its status.
constexpr unsigned kTarget = 1, kActual = 2, kValue = 2;

struct DiscreteBlock {
    unsigned mode, setpoint, output, checkBack;
    unsigned statusBit;  // in the status word, while the output is on
};

constexpr DiscreteBlock kOpen{733, 736, 737, 744, 0x1000}, kClose{763, 766, 767, 774, 0x0800},
    kStop{793, 796, 797, 804, 0x0400};
constexpr DiscreteBlock kDiscreteBlocks[] = {kOpen, kClose, kStop};

// In Auto, unlocked, in position control, and half open.
ObjectDictionary FactoryDefaults();

}  // namespace od
