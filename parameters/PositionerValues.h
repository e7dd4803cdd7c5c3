#pragma once

#include <windows.h>

// What the values of the positioner's one-byte parameters mean.

enum class BlockMode : BYTE { OutOfService = 0x01, Manual = 0x08, Auto = 0x10, Cascade = 0x30 };
enum class ControlMode : BYTE { Position = 0, Discrete = 1 };
enum class WriteLock : BYTE { Unlocked = 0, Locked = 1 };

// The valve outputs are editable while par::AOOutputGate and par::DOOutputGate hold these, and at no other value.
inline constexpr BYTE kAOOutputGateOpen = 123;
inline constexpr BYTE kDOOutputGateOpen = 15;
