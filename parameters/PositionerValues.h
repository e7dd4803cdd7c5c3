#pragma once

#include <windows.h>

// What the values of the positioner's mode, command and status parameters mean.

enum class BlockMode : BYTE { OutOfService = 0x01, Manual = 0x08, Auto = 0x10, Cascade = 0x30 };
enum class ControlMode : BYTE { Position = 0, Discrete = 1 };
enum class WriteLock : BYTE { Unlocked = 0, Locked = 1 };
enum class Calibration : BYTE { Auto1 = 8, Auto2 = 9, AutoHF = 10 };
enum class PositionerCommand : WORD { PartialStrokeTest = 11, FactoryReset = 0xFD, Restart = 0xFE };

inline constexpr BYTE kCalibrationRunning = 1;  // par::CalibrationStatus
inline constexpr BYTE kPstRunningBit = 0x40;    // of par::StatusFunctionByte

// The valve outputs are editable while par::AOOutputGate and par::DOOutputGate hold these, and at no other value.
inline constexpr BYTE kAOOutputGateOpen = 123;
inline constexpr BYTE kDOOutputGateOpen = 15;
// What a page stores in the gates when it refuses the technician access to the outputs.
inline constexpr BYTE kAOOutputGateClosed = 146;
inline constexpr BYTE kDOOutputGateClosed = 26;
