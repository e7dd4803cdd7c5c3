#pragma once

// The labels of the positioner's enumerated values, each as "value;label".
namespace labels {

inline constexpr const wchar_t* kDeviceTypes[] = {L"0;", L"9;9 h1Device"};
inline constexpr const wchar_t* kTransducerModes[] = {L"0x01;OOS", L"0x08;Man", L"0x10;Auto"};
inline constexpr const wchar_t* kTargetModes[] = {L"0x01;OOS", L"0x08;Man", L"0x10;Auto", L"0x30;Cas"};
inline constexpr const wchar_t* kActualModes[] = {L"0x01;OOS", L"0x02;IMan", L"0x04;LO",   L"0x08;Man", L"0x10;Auto",
                                                  L"0x30;Cas", L"0x40;RCas", L"0x80;Rout", L"0;None"};
inline constexpr const wchar_t* kCurves[] = {L"0;Linear", L"1;Equal percent", L"2;Quick opening", L"3;Custom curve"};
inline constexpr const wchar_t* kResourceLocks[] = {L"1;Unlocked", L"2;Locked"};
inline constexpr const wchar_t* kLocks[] = {L"0;Unlocked", L"1;Locked"};
inline constexpr const wchar_t* kManufacturers[] = {L"212;Vornak", L"683603; Maltrey Vornak"};
inline constexpr const wchar_t* kDirections[] = {L"0;Direct", L"1;Reverse"};
inline constexpr const wchar_t* kPstModes[] = {L"0;PST Off", L"1;PST Schd"};
inline constexpr const wchar_t* kPstResults[] = {L"0;Pass", L"1;Out of Tolerance", L"2;Limit Time is over",
                                                 L"3;No Reaction", L"4;None"};
inline constexpr const wchar_t* kControlModes[] = {L"0;Position", L"1;Discrete"};
inline constexpr const wchar_t* kErrorBits[] = {L"0x80;Range Error", L"0x40;Mount Error", L"0x20;Check supply pressure",
                                                L"0x10;Deviation Error"};
inline constexpr const wchar_t* kStatusBits[] = {L"0x00000800;Lo Alert",
                                                 L"0x00000400;Hi Alert",
                                                 L"0x00000200;DO Stop",
                                                 L"0x00000100;DO Full Close",
                                                 L"0x00008000;DO Full Open",
                                                 L"0x00004000;Manual Control",
                                                 L"0x00002000;PST Running",
                                                 L"0x00001000;Auto Calibration",
                                                 L"0x00020000;Alarm PV Limit Hi",
                                                 L"0x00010000;Alarm PV Limit Low",
                                                 L"0x00800000;PV Out Of Range Hi",
                                                 L"0x00400000;PV Out Of Range Low",
                                                 L"0x00200000;Stroke Time",
                                                 L"0x00100000;KI value saturated",
                                                 L"0x80000000;Device Error",
                                                 L"0x40000000;Check supply pressure",
                                                 L"0x20000000;Mount Error",
                                                 L"0x10000000;Range Error"};
inline constexpr const wchar_t* kAlarmBits[] = {
    L"0x0400;Hi Hi Alarm", L"0x0800;Lo Lo Alarm",        L"0x1000;PV Out Of Range Hi", L"0x2000;PV Out Of Range Low",
    L"0x4000;Stroke Time", L"0x8000;KI value saturated", L"0x0001;Lo Alarm",           L"0x0002;Hi Alarm"};
inline constexpr const wchar_t* kFunctionBits[] = {L"0x4;DO Stop",       L"0x8;DO Full Close",
                                                   L"0x10;DO Full Open", L"0x20;Manual Control",
                                                   L"0x40;PST Running",  L"0x80;Auto Calibration"};
inline constexpr const wchar_t* kTravelBits[] = {L"0x80;Travel limit exceeded"};
inline constexpr const wchar_t* kCheckBack0[] = {L"0x04;Device under local control", L"0x10;Deviation > 10%"};
inline constexpr const wchar_t* kCheckBack1[] = {L"0x04;Configuration change", L"0x08;Simulation active",
                                                 L"0x40;Control inactive"};
inline constexpr const wchar_t* kCheckBack2[] = {L"0x01;Travel limit exceeded"};
inline constexpr const wchar_t* kLimits[] = {L"0;OK", L"1;Limit underflow", L"2;Limit overflow", L"3;Value constant"};
inline constexpr const wchar_t* kQualities[] = {L"32;Good",
                                                L"33;Good, update event",
                                                L"34;Good, warning limit",
                                                L"35;Good, alarm limit",
                                                L"36;Good, unacknowledged block alarm",
                                                L"37;Good, unacknowledged warning",
                                                L"38;Good, unacknowledged alarm",
                                                L"40;Good, initiate fail-safe",
                                                L"41;Good, maintenance required",
                                                L"42;Good, maintenance demanded",
                                                L"47;Good, function check",
                                                L"48;Good, cascade",
                                                L"16;Uncertain",
                                                L"17;Uncertain, last usable value",
                                                L"18;Uncertain, substitute value",
                                                L"19;Uncertain, initial value",
                                                L"20;Uncertain, value uncertain",
                                                L"21;Uncertain, range violation",
                                                L"22;Uncertain, sub-normal",
                                                L"23;Uncertain, configuration error",
                                                L"26;Uncertain, maintenance demanded",
                                                L"28;Uncertain, simulated value (start)",
                                                L"29;Uncertain, simulated value (end)",
                                                L"30;Uncertain, process related",
                                                L"0;Bad",
                                                L"1;Bad, configuration error",
                                                L"2;Bad, not connected",
                                                L"3;Bad, device failure",
                                                L"4;Bad, sensore failure",
                                                L"5;Bad, last usable value (no comm.)",
                                                L"6;Bad, no usable value (no comm.)",
                                                L"7;Bad, out of service",
                                                L"8;Bad, passivated",
                                                L"9;Bad, maintenance alarm",
                                                L"10;Bad, process related",
                                                L"15;Bad, function check"};

}  // namespace labels
