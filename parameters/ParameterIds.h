#pragma once

#include <windows.h>

using ParameterId = ULONG;

// Ids are stored in data sets and documents, so none may ever change. Several ids can stand for the same bus data:
// one to show it, one to write it, and one whose arrival triggers the relations.
namespace par {

enum : ParameterId {
    None = 0xFFFFFFFF,

    // The instance and its connection
    Tag = 1,
    SystemLabel = 2,
    FmsConnectOption = 200,
    FmsTag = 201,
    FmsLinkId = 202,
    FmsNodeId = 203,
    FmsSelector = 204,
    FmsVfdTag = 205,
    Device = 990,
    DeviceType = 991,
    DeviceName = 1142,
    VendorName = 1143,
    FFDeviceId = 1144,

    // Identification
    Heartbeat = 1001,  // what the periodic update reads
    TestWord = 1002,
    TestText = 1007,
    TestSerialNumber = 1008,
    Manufacturer = 1009,
    SerialNumber = 1011,
    FirmwareRevision = 1110,
    DeviceTypeCode = 1121,
    DeviceRevision = 1122,
    ExtendedIdentification = 1123,
    SoftwareRevision = 1124,
    SoftwareRevisionDetail = 1125,
    HardwareRevision = 1126,

    // Modes and the write lock
    TransducerTargetMode = 1005,
    TransducerActualMode = 1006,
    TransducerTargetModeChoice = 1064,
    FirstModeCommand = 1120,  // a mode change writes this and then the next
    SecondModeCommand = 1130,
    ControlMode = 1012,
    ControlModeCommand = 1131,
    ResourceWriteLock = 1010,
    WriteLock = 1128,
    WriteLockCommand = 1145,

    // Commands and status
    DeviceCommand = 1014,
    CalibrationCommand = 1015,
    CalibrationStatus = 1016,
    DeviceReset = 1132,
    StatusWord = 1127,
    StatusBits = 1129,
    StatusErrors = 1133,
    StatusAlarms = 1134,
    StatusFunctions = 1135,
    StatusFunctionByte = 1146,
    StatusTravel = 1141,

    // Control parameters
    Deadzone = 1017,
    KF = 1018,
    KP = 1019,
    KI = 1020,
    KD = 1021,
    KPFine = 1022,
    KIFine = 1023,
    KDFine = 1024,

    // Characterisation, by percent of the input
    CurveType = 1025,
    UserSet0 = 1026,
    UserSet10 = 1027,
    UserSet20 = 1028,
    UserSet30 = 1029,
    UserSet40 = 1030,
    UserSet50 = 1031,
    UserSet60 = 1032,
    UserSet70 = 1033,
    UserSet80 = 1034,
    UserSet90 = 1035,
    UserSet100 = 1036,

    // Set-up
    ActuatorDirection = 1037,
    PVZero = 1038,
    PVEnd = 1039,
    TightShutOpen = 1040,
    TightShutClose = 1041,
    LoLoAlarm = 1042,
    HiHiAlarm = 1043,
    LoAlarm = 1044,
    HiAlarm = 1045,
    DeviationDeadband = 1046,
    DeviationTime = 1047,
    NominalValveStroke = 1048,
    TotalValveTravel = 1049,

    // Partial-stroke test
    PstMode = 1050,
    PstStartPosition = 1051,
    PstTargetPosition1 = 1052,
    PstTargetPosition2 = 1053,
    PstTolerance = 1054,
    PstInterval = 1055,
    PstLimitTime = 1056,
    PstLatency = 1057,
    PstTime1 = 1058,
    PstResult1 = 1059,
    PstTime2 = 1060,
    PstResult2 = 1061,
    PstTime3 = 1062,
    PstResult3 = 1063,

    // Position control, through the analog output block
    BarMin = 1003,
    BarMax = 1004,
    PositionFeedback = 1065,
    Readback = 1138,
    ReadbackStatus = 1103,
    ReadbackQuality = 1109,
    AOTargetMode = 1114,
    AOActualMode = 1100,
    AOSetpoint = 1101,
    AOSetpointQuality = 1102,
    AOSetpointStatus = 1105,
    AOReadback = 1104,
    AOOutValue = 1106,
    AOOutQuality = 1107,
    AOOutStatus = 1108,

    // Discrete control, through one output block each for open, close and stop
    OpenTargetMode = 1118,
    OpenTargetModeEcho = 1082,
    OpenActualMode = 1081,
    OpenSetpoint = 1083,
    OpenSetpointQuality = 1085,
    OpenOutValue = 1084,
    OpenOutQuality = 1078,
    OpenOutStatus = 1086,
    OpenCheckBack0 = 1095,
    OpenCheckBack1 = 1096,
    OpenCheckBack2 = 1097,
    CloseTargetMode = 1068,
    CloseActualMode = 1070,
    CloseSetpoint = 1087,
    CloseSetpointQuality = 1089,
    CloseOutValue = 1088,
    CloseOutQuality = 1079,
    CloseOutStatus = 1090,
    CloseCheckBack0 = 1075,
    CloseCheckBack1 = 1076,
    CloseCheckBack2 = 1077,
    StopTargetMode = 1069,
    StopActualMode = 1071,
    StopSetpoint = 1091,
    StopSetpointQuality = 1093,
    StopOutValue = 1092,
    StopOutQuality = 1080,
    StopOutStatus = 1094,
    StopCheckBack0 = 1072,
    StopCheckBack1 = 1073,
    StopCheckBack2 = 1074,

    // Sources of relations, and local parameters that only serve as their targets
    ModeEditTrigger = 1111,
    ModeValidityTrigger = 1112,
    ControlModeTrigger = 1113,
    OpenModeTrigger = 1116,
    AOModeTrigger = 1119,
    AOModeMirror = 1115,
    WriteLockTrigger = 1140,
    WriteLockMirror = 1139,
    AOOutputGate = 1136,
    DOOutputGate = 1137,
    ControlModeButton = 1013,
    DiscreteWriteButton = 1117,

    // Named by relations, but not in the table
    Reserved1066 = 1066,
    Reserved1067 = 1067,
};

}  // namespace par
