#include "parameters/PositionerTable.h"

#include <algorithm>

#include "interfaces/Fdt.h"
#include "parameters/ParameterRegistration.h"
#include "parameters/PositionerEnumerations.h"
#include "parameters/PositionerRelations.h"
#include "parameters/VarTypeText.h"
#include "platform/Text.h"

namespace {

using namespace labels;

// Exported documents carry both, so their spelling stays, however odd.
struct Names {
    const wchar_t* name;
    const wchar_t* stringId = L"";
};

// Where a value lies in the device's object dictionary.
struct Place {
    int index;
    int subIndex;
    int bitOffset;
    int bitLength;
};
constexpr int kWhole = -1;  // no sub-index

struct Values {
    InitialValues initial;
    ValueKind kind = VALUE_KIND_PLAIN;
    EnumerationTable entries = {};
};

constexpr Values Number(double minimum = 0, double maximum = 0, double first = 0) {
    return {NumberValues{minimum, maximum, first, first}};
}
constexpr Values Text(const wchar_t* first = L"", const wchar_t* maximumLength = L"") {
    return {TextValues{*maximumLength ? L"0" : L"", maximumLength, first, first}};
}
constexpr Values Code() {
    return {EnumValues{}};
}
constexpr Values Choice(EnumerationTable entries, ULONG first = 0) {
    return {EnumValues{first, first}, VALUE_KIND_ENUM, entries};
}
constexpr Values Bits(EnumerationTable entries) {
    return {EnumValues{}, VALUE_KIND_BITENUM, entries};
}

constexpr ULONG kReading = PARAM_DEVICE_READ;
constexpr ULONG kCommand = kReading | PARAM_DEVICE_WRITE;
constexpr ULONG kTrigger = kReading | PARAM_OFFLINE_WRITE;
constexpr ULONG kSetting = kCommand | PARAM_OFFLINE_WRITE;
constexpr ULONG kUploaded = kTrigger | PARAM_TRANSFER;
constexpr ULONG kTransferred = kSetting | PARAM_TRANSFER;
constexpr ULONG kTransferredCommand = kCommand | PARAM_TRANSFER;

enum Trait : unsigned {
    kStored = 1,    // part of the stored data set
    kMarked = 2,    // attribute 1 is 1 instead of 2
    kExported = 4,  // a variable of the parameter document
    kTyped = 8,     // has type information and private properties
    kTest = kStored | kMarked | kTyped,
};

struct Row {
    ParameterId id;
    Names names;
    VARTYPE type;
    ULONG flags;
    Values values;
    unsigned traits = 0;
};

struct DeviceRow {
    Place place;
    Row row;
};

constexpr Names kTestNames{L"Test Parameter,\"", L"Test Parameter"};
constexpr Values kInstanceName{TextValues{.minimum = L"0", .maximum = L"18", .value = L"VK-6930/8830"}};

// clang-format off
constexpr Row kLocalRows[] = {
    {par::Tag, {L"Tag"}, VT_BSTR, kTransferred, kInstanceName, kStored},
    {par::SystemLabel, {L"SystemLabel"}, VT_BSTR, kTransferred, kInstanceName},
    {par::FmsConnectOption, {L"FF FMS connect option"}, VT_BSTR, kTransferred, Text(L"VCRSelector"), kStored},
    {par::FmsTag, {L"FF FMS tag"}, VT_BSTR, kTransferred, Text(L"VK-6930/8830"), kStored},
    {par::FmsLinkId, {L"FF FMS LinkID"}, VT_UI2, kTransferred, Number(), kStored},
    {par::FmsNodeId, {L"FF FMS NodeID"}, VT_UI2, kTransferred, Number(), kStored},
    {par::FmsSelector, {L"FF FMS Selector"}, VT_UI2, kTransferred, Number(), kStored},
    {par::FmsVfdTag, {L"FF FMS VFD Tag"}, VT_BSTR, kTransferred, Text(L"FBAP"), kStored},
    {par::Device, {L"Device"}, VT_BSTR, kTransferred, Text(L"VK-6930/VK-8830 FF", L"32")},
    {par::DeviceType, {L"DeviceType"}, VT_UI1, kTransferred, Choice(kDeviceTypes, 9), kStored},
    {par::BarMin, {L"BarMin", L"BarMin_Id"}, VT_R4, kReading, Number()},
    {par::BarMax, {L"BarMax", L"BarMax_Id"}, VT_R4, kReading, Number(0, 100, 100), kMarked},
    {par::ControlModeButton, {L"ValidityTarget", L"ValidityTarget_Id"}, VT_UI1, kSetting, Number(0, 255), kStored | kMarked},
    {par::AOModeMirror, {L"AOActualModeLocal", L"AOActualModeLocal_ID"}, VT_UI1, kSetting, Number(0, 255)},
    {par::DiscreteWriteButton, {L"DOModeButtonTarget", L"DOModeButtonTarget_Id"}, VT_UI1, kSetting, Number(0, 255), kStored | kMarked},
    {par::AOOutputGate, {L"OpenAOOutControl_Trigger"}, VT_UI1, kSetting, Number(0, 255)},
    {par::DOOutputGate, {L"OpenAOOutControl_Trigger"}, VT_UI1, kSetting, Number(0, 255)},
    {par::WriteLockMirror, {L"HandlingTrigger", L"HandlingTrigger_Id"}, VT_UI1, kTrigger, Number(0, 255), kStored},
    {par::DeviceName, {L"Vornak Device"}, VT_BSTR, kTransferred, Text(L"VK-6930/VK-8830 FF", L"32")},
    {par::VendorName, {L"Vornak Description"}, VT_BSTR, kTransferred, Text(L"Maltrey Vornak Limited", L"32")},
    {par::FFDeviceId, {L"FF Device ID"}, VT_BSTR, kTransferred, Text(L"0A6E530031: VK-6930 ", L"32")},
};

constexpr DeviceRow kDeviceRows[] = {
    {{413, kWhole, 0, 16}, {par::Heartbeat, kTestNames, VT_UI2, kTransferred, Number(), kTest | kExported}},
    {{417, 1, 0, 8}, {par::TransducerTargetMode, {L"Unit"}, VT_UI1, kSetting, Code()}},
    {{417, 1, 0, 8}, {par::TransducerTargetModeChoice, {L"PBTargetMode"}, VT_UI1, kSetting, Choice(kTransducerModes)}},
    {{417, 1, 0, 8}, {par::FirstModeCommand, {L"Unit"}, VT_UI1, kSetting, Code()}},
    {{417, 2, 0, 8}, {par::TransducerActualMode, {L"TBActualMode"}, VT_UI1, kReading, Choice(kTransducerModes), kStored}},
    {{417, 2, 0, 8}, {par::ModeEditTrigger, {L"HandlingTrigger", L"HandlingTrigger_Id"}, VT_UI1, kTrigger, Number(0, 255), kStored}},
    {{417, 2, 0, 8}, {par::ModeValidityTrigger, {L"HandlingTrigger", L"ValidityTrigger_Id"}, VT_UI1, kTrigger, Number(0, 255), kStored}},
    {{422, kWhole, 0, 32}, {par::Manufacturer, {L"Manufacturer"}, VT_UI4, kReading, Choice(kManufacturers)}},
    {{423, kWhole, 0, 16}, {par::DeviceTypeCode, {L"ePBDeviceType"}, VT_UI2, kTransferred, Number(), kStored}},
    {{424, kWhole, 0, 8}, {par::DeviceRevision, {L"ePBDeviceType"}, VT_UI1, kTransferred, Number(), kStored}},
    {{428, 1, 0, 8}, {par::DeviceReset, {L"eRBOptionsDeviceReset"}, VT_UI1, kTransferred, Number(), kStored}},
    {{439, kWhole, 0, 64}, {par::TestText, kTestNames, VT_BSTR, kReading, Text(), kTest | kExported}},
    {{446, 1, 0, 8}, {par::ResourceWriteLock, {L"WriteLock"}, VT_UI1, kSetting, Choice(kResourceLocks)}},
    {{453, kWhole, 0, 16}, {par::TestWord, kTestNames, VT_UI2, kReading, Number(), kTest | kExported}},
    {{480, kWhole, 208, 48}, {par::SoftwareRevision, {L"ePBDeviceType"}, VT_BSTR, kTransferred, Text()}},
    {{481, kWhole, 128, 128}, {par::ExtendedIdentification, {L"ePBDeviceType"}, VT_BSTR, kTransferred, Text()}},
    {{484, kWhole, 56, 48}, {par::FirmwareRevision, {L"SWRevision", L"SWRevisionID"}, VT_BSTR, kReading, Text()}},
    {{484, kWhole, 200, 56}, {par::HardwareRevision, {L"ePBDeviceType"}, VT_BSTR, kTransferred, Text()}},
    {{485, kWhole, 0, 104}, {par::SoftwareRevisionDetail, {L"SWRevision", L"SWRevisionID"}, VT_BSTR, kReading, Text()}},
    {{486, kWhole, 0, 288}, {par::TestSerialNumber, kTestNames, VT_BSTR, kUploaded, Text(), kTest}},
    {{486, kWhole, 0, 288}, {par::SerialNumber, {L"POSerNumber", L"POSerNumberID"}, VT_BSTR, kReading, Text()}},
    {{492, 1, 0, 8}, {par::SecondModeCommand, {L"Unit"}, VT_UI1, kSetting, Code()}},
    {{501, kWhole, 8, 32}, {par::PositionFeedback, {L"Readback", L"FeedbackValueID"}, VT_R4, kReading, Number(0, 100)}},
    {{503, kWhole, 0, 32}, {par::TightShutOpen, {L"TShutOpenID"}, VT_R4, kSetting, Number(0, 100)}},
    {{504, kWhole, 0, 32}, {par::TightShutClose, {L"TShutCloseID"}, VT_R4, kSetting, Number(0, 100)}},
    {{505, 1, 0, 2}, {par::ReadbackStatus, {L"AORVStatus"}, VT_UI1, kReading, Choice(kLimits)}},
    {{505, 1, 2, 6}, {par::ReadbackQuality, {L"AORVQuality"}, VT_UI1, kReading, Choice(kQualities)}},
    {{505, 2, 0, 32}, {par::Readback, {L"Readback", L"ReadbackValueID"}, VT_R4, kReading, Number(-100.1, 100.1)}},
    {{508, kWhole, 0, 32}, {par::DeviationDeadband, {L"DevDeadband", L"DevDeadbandID"}, VT_R4, kSetting, Number(0, 25)}},
    {{509, kWhole, 0, 32}, {par::DeviationTime, {L"DevTime", L"DevTimeID"}, VT_R4, kSetting, Number(0, 1000)}},
    {{511, kWhole, 0, 32}, {par::HiHiAlarm, {L"HiHiAlarm", L"HiHiAlarmID"}, VT_R4, kSetting, Number(0, 100)}},
    {{512, kWhole, 0, 32}, {par::LoLoAlarm, {L"LoLoAlarmID"}, VT_R4, kSetting, Number(0, 100)}},
    {{513, kWhole, 0, 32}, {par::NominalValveStroke, {L"NominalValveStroke"}, VT_R4, kSetting, Code()}},
    {{516, kWhole, 0, 32}, {par::TotalValveTravel, {L"TotalValveTravel"}, VT_R4, kReading, Code()}},
    {{527, kWhole, 0, 8}, {par::ActuatorDirection, {L"ActuatorDirection"}, VT_UI1, kSetting, Choice(kDirections), kStored}},
    {{529, kWhole, 0, 16}, {par::DeviceCommand, {L"TotalValveTravel"}, VT_UI2, kCommand, Code()}},
    {{530, kWhole, 0, 32}, {par::StatusWord, {L"TotalValveTravel"}, VT_UI4, kCommand, Code()}},
    {{530, kWhole, 0, 32}, {par::StatusBits, {L"DeviceStatus"}, VT_UI4, kReading, Bits(kStatusBits)}},
    {{530, kWhole, 0, 8}, {par::StatusErrors, {L"DeviceStatus"}, VT_UI1, kReading, Bits(kErrorBits)}},
    {{530, kWhole, 8, 16}, {par::StatusAlarms, {L"DeviceStatus"}, VT_UI2, kReading, Bits(kAlarmBits)}},
    {{530, kWhole, 16, 8}, {par::StatusFunctions, {L"DeviceStatus"}, VT_UI1, kReading, Bits(kFunctionBits)}},
    {{530, kWhole, 16, 8}, {par::StatusFunctionByte, {L"TotalValveTravel"}, VT_UI1, kCommand, Code()}},
    {{530, kWhole, 24, 8}, {par::StatusTravel, {L"DeviceStatus"}, VT_UI1, kReading, Bits(kTravelBits)}},
    {{545, kWhole, 0, 8}, {par::CurveType, {L"CharCurveType"}, VT_UI1, kSetting, Choice(kCurves), kStored}},
    {{548, 1, 0, 32}, {par::UserSet0, {L"UserSet0", L"UserSet0_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 2, 0, 32}, {par::UserSet10, {L"UserSet10", L"UserSet10_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 3, 0, 32}, {par::UserSet20, {L"UserSet20", L"UserSet20_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 4, 0, 32}, {par::UserSet30, {L"UserSet30", L"UserSet30_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 5, 0, 32}, {par::UserSet40, {L"UserSet40", L"UserSet40_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 6, 0, 32}, {par::UserSet50, {L"UserSet50", L"UserSet50_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 7, 0, 32}, {par::UserSet60, {L"UserSet60", L"UserSet60_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 8, 0, 32}, {par::UserSet70, {L"UserSet70", L"UserSet70_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 9, 0, 32}, {par::UserSet80, {L"UserSet80", L"UserSet80_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 10, 0, 32}, {par::UserSet90, {L"UserSet90", L"UserSet90_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{548, 11, 0, 32}, {par::UserSet100, {L"UserSet100", L"UserSet100_ID"}, VT_R4, kSetting, Number(0, 110)}},
    {{549, 1, 0, 16}, {par::PVZero, {L"PVZero", L"PVZeroID"}, VT_UI2, kSetting, Number(0, 4095)}},
    {{549, 2, 0, 16}, {par::PVEnd, {L"PVEnd"}, VT_UI2, kSetting, Number(0, 4095)}},
    {{550, 1, 0, 16}, {par::KP, {L"Parameter KP"}, VT_UI2, kTransferred, Number(0, 500), kStored}},
    {{550, 2, 0, 16}, {par::KI, {L"Parameter KI"}, VT_UI2, kTransferred, Number(0, 500), kStored}},
    {{550, 3, 0, 16}, {par::KD, {L"Parameter KD"}, VT_UI2, kTransferred, Number(0, 500), kStored}},
    {{550, 4, 0, 16}, {par::KPFine, {L"Parameter KP_"}, VT_UI2, kTransferred, Number(0, 50), kStored}},
    {{550, 5, 0, 16}, {par::KIFine, {L"Parameter KI_"}, VT_UI2, kTransferred, Number(0, 50), kStored}},
    {{550, 6, 0, 16}, {par::KDFine, {L"Parameter KD_"}, VT_UI2, kTransferred, Number(0, 50), kStored}},
    {{550, 7, 0, 16}, {par::KF, {L"Parameter KF"}, VT_UI2, kTransferred, Number(0, 500), kStored}},
    {{551, kWhole, 0, 32}, {par::Deadzone, {L"Parameter Deadzone"}, VT_R4, kTransferred, Number(0, 20), kStored}},
    {{552, 1, 0, 16}, {par::PstMode, {L"PSTMode"}, VT_UI2, kSetting, Choice(kPstModes)}},
    {{552, 2, 0, 32}, {par::PstStartPosition, {L"PSTStartPosition", L"PSTStartPositionID"}, VT_R4, kSetting, Number(0, 100)}},
    {{552, 3, 0, 32}, {par::PstTargetPosition1, {L"PSTTargetPosition1", L"PSTTargetPosition1ID"}, VT_R4, kSetting, Number(0, 100)}},
    {{552, 4, 0, 32}, {par::PstTargetPosition2, {L"PSTTargetPosition2", L"PSTTargetPosition2ID"}, VT_R4, kSetting, Number(0, 100)}},
    {{552, 6, 0, 32}, {par::PstTolerance, {L"PSTTolerance", L"PSTSToleranceID"}, VT_R4, kSetting, Number(0, 10)}},
    {{552, 7, 0, 16}, {par::PstInterval, {L"PSTInterval", L"PSTIntervalID"}, VT_UI2, kSetting, Number(0, 365)}},
    {{552, 8, 0, 16}, {par::PstLimitTime, {L"PSTLimitTime", L"PSTLimitTimeID"}, VT_UI2, kSetting, Number(0, 600)}},
    {{552, 9, 0, 16}, {par::PstLatency, {L"PSTLatency", L"PSTLatencyID"}, VT_UI2, kSetting, Number(0, 60)}},
    {{553, 1, 0, 32}, {par::PstTime1, {L"PST1", L"PST1ID"}, VT_R4, kSetting, Number()}},
    {{553, 2, 0, 16}, {par::PstResult1, {L"PSTResult1"}, VT_UI2, kReading, Choice(kPstResults)}},
    {{553, 3, 0, 32}, {par::PstTime2, {L"PST2", L"PST2ID"}, VT_R4, kSetting, Number()}},
    {{553, 4, 0, 16}, {par::PstResult2, {L"PSTResult2"}, VT_UI2, kReading, Choice(kPstResults)}},
    {{553, 5, 0, 32}, {par::PstTime3, {L"PST3", L"PST3ID"}, VT_R4, kSetting, Number()}},
    {{553, 6, 0, 16}, {par::PstResult3, {L"PSTResult3"}, VT_UI2, kReading, Choice(kPstResults)}},
    {{554, 1, 0, 32}, {par::LoAlarm, {L"LoAlarm"}, VT_R4, kSetting, Number(-10, 110)}},
    {{554, 2, 0, 32}, {par::HiAlarm, {L"HiAlarm"}, VT_R4, kSetting, Number(-10, 110)}},
    {{555, 1, 0, 8}, {par::ControlMode, {L"PosControlMode"}, VT_UI1, kTransferredCommand, Choice(kControlModes)}},
    {{555, 1, 0, 8}, {par::ControlModeTrigger, {L"HandlingTrigger", L"ControlModeTrigger_Id"}, VT_UI1, kSetting, Number(0, 255)}},
    {{555, 1, 0, 8}, {par::ControlModeCommand, {L"PosControlMode"}, VT_UI1, kCommand, Code()}},
    {{556, 1, 0, 8}, {par::CalibrationCommand, {L"Calibration_Command"}, VT_UI1, kCommand, Code()}},
    {{557, 1, 0, 8}, {par::CalibrationStatus, {L"Calibration_Status"}, VT_UI1, kReading, Code()}},
    {{565, kWhole, 0, 8}, {par::WriteLock, {L"WriteLock"}, VT_UI1, kSetting, Choice(kLocks)}},
    {{565, kWhole, 0, 8}, {par::WriteLockTrigger, {L"WriteLock", L"HandlingTrigger_Id"}, VT_UI1, kSetting, Number(0, 255)}},
    {{565, kWhole, 0, 8}, {par::WriteLockCommand, {L"ReadWriteLock"}, VT_UI1, kSetting, Code()}},
    {{615, 1, 0, 8}, {par::AOTargetMode, {L"AOTargetMode"}, VT_UI1, kSetting, Choice(kTargetModes)}},
    {{615, 2, 0, 8}, {par::AOActualMode, {L"AOActualMode"}, VT_UI1, kReading, Choice(kActualModes)}},
    {{615, 2, 0, 8}, {par::AOModeTrigger, {L"HandlingTrigger", L"HandlingTrigger_Id"}, VT_UI1, kTrigger, Number(0, 255)}},
    {{618, 1, 0, 2}, {par::AOSetpointStatus, {L"AOSPStatus"}, VT_UI1, kReading, Choice(kLimits)}},
    {{618, 1, 2, 6}, {par::AOSetpointQuality, {L"AOSPQuality"}, VT_UI1, kReading, Choice(kQualities)}},
    {{618, 2, 0, 32}, {par::AOSetpoint, {L"Setpoint", L"AOSetPointID"}, VT_R4, kReading, Number(0, 100)}},
    {{619, 1, 0, 2}, {par::AOOutStatus, {L"AOOVStatus"}, VT_UI1, kReading, Choice(kLimits)}},
    {{619, 1, 2, 6}, {par::AOOutQuality, {L"AOOVQuality"}, VT_UI1, kSetting, Choice(kQualities)}},
    {{619, 2, 0, 32}, {par::AOOutValue, {L"AOOutputValue", L"AOOutputValueID"}, VT_R4, kCommand, Number(0, 100)}},
    {{626, 2, 0, 32}, {par::AOReadback, {L"AOReadbackValue", L"AOReadbackValueID"}, VT_R4, kReading, Number(-100.1, 100.1)}},
    {{733, 0, 8, 8}, {par::OpenActualMode, {L"DOActualMode"}, VT_UI1, kReading, Choice(kActualModes)}},
    {{733, 1, 0, 8}, {par::OpenTargetModeEcho, {L"DOActualMode"}, VT_UI1, kReading, Choice(kTargetModes)}},
    {{733, 1, 0, 8}, {par::OpenModeTrigger, {L"HandlingTrigger", L"HandlingTrigger_Id"}, VT_UI1, kTrigger, Number(0, 255), kStored}},
    {{733, 1, 0, 8}, {par::OpenTargetMode, {L"UserSet0_00"}, VT_UI1, kSetting, Choice(kTargetModes), kStored}},
    {{736, 1, 2, 6}, {par::OpenSetpointQuality, {L"OpenQuality"}, VT_UI1, kReading, Choice(kQualities)}},
    {{736, 2, 0, 8}, {par::OpenSetpoint, {L"OpenSetpoint"}, VT_UI1, kReading, Code()}},
    {{737, 1, 0, 2}, {par::OpenOutStatus, {L"OpenStatus"}, VT_UI1, kReading, Choice(kLimits)}},
    {{737, 1, 2, 6}, {par::OpenOutQuality, {L"OpenOutVQuality"}, VT_UI1, kSetting, Choice(kQualities)}},
    {{737, 2, 0, 8}, {par::OpenOutValue, {L"OpenOutValue"}, VT_UI1, kSetting, Code()}},
    {{744, kWhole, 0, 8}, {par::OpenCheckBack0, {L"DOCheckBack"}, VT_UI1, kReading, Bits(kCheckBack0)}},
    {{744, kWhole, 8, 8}, {par::OpenCheckBack1, {L"DOCheckBack_1"}, VT_UI1, kReading, Bits(kCheckBack1)}},
    {{744, kWhole, 16, 8}, {par::OpenCheckBack2, {L"DOCheckBack"}, VT_UI1, kReading, Bits(kCheckBack2)}},
    {{763, 1, 0, 8}, {par::CloseTargetMode, {L"DOTargetModeClose"}, VT_UI1, kSetting, Choice(kTargetModes), kStored}},
    {{763, 2, 0, 8}, {par::CloseActualMode, {L"DOActualModeClose"}, VT_UI1, kReading, Choice(kTargetModes)}},
    {{766, 1, 2, 6}, {par::CloseSetpointQuality, {L"CloseQuality"}, VT_UI1, kReading, Choice(kQualities)}},
    {{766, 2, 0, 8}, {par::CloseSetpoint, {L"CloseSetpoint"}, VT_UI1, kReading, Code()}},
    {{767, 1, 0, 2}, {par::CloseOutStatus, {L"CloseStatus"}, VT_UI1, kReading, Choice(kLimits)}},
    {{767, 1, 2, 6}, {par::CloseOutQuality, {L"CloseOutVQuality"}, VT_UI1, kSetting, Choice(kQualities)}},
    {{767, 2, 0, 8}, {par::CloseOutValue, {L"CloseOutValue"}, VT_UI1, kSetting, Code()}},
    {{774, kWhole, 0, 8}, {par::CloseCheckBack0, {L"DOCheckBack"}, VT_UI1, kReading, Bits(kCheckBack0)}},
    {{774, kWhole, 8, 8}, {par::CloseCheckBack1, {L"DOCheckBack_1"}, VT_UI1, kReading, Bits(kCheckBack1)}},
    {{774, kWhole, 16, 8}, {par::CloseCheckBack2, {L"DOCheckBack"}, VT_UI1, kReading, Bits(kCheckBack2)}},
    {{793, 1, 0, 8}, {par::StopTargetMode, {L"DOTargetModeStop"}, VT_UI1, kSetting, Choice(kTargetModes), kStored}},
    {{793, 2, 0, 8}, {par::StopActualMode, {L"DOActualModeStop"}, VT_UI1, kReading, Choice(kTargetModes)}},
    {{796, 1, 2, 6}, {par::StopSetpointQuality, {L"StopQuality"}, VT_UI1, kReading, Choice(kQualities)}},
    {{796, 2, 0, 8}, {par::StopSetpoint, {L"StopSetpoint"}, VT_UI1, kReading, Code()}},
    {{797, 1, 0, 2}, {par::StopOutStatus, {L"StopStatus"}, VT_UI1, kReading, Choice(kLimits)}},
    {{797, 1, 2, 6}, {par::StopOutQuality, {L"StopOutVQuality"}, VT_UI1, kSetting, Choice(kQualities)}},
    {{797, 2, 0, 8}, {par::StopOutValue, {L"StopOutValue"}, VT_UI1, kSetting, Code()}},
    {{804, kWhole, 0, 8}, {par::StopCheckBack0, {L"DOCheckBack"}, VT_UI1, kReading, Bits(kCheckBack0)}},
    {{804, kWhole, 8, 8}, {par::StopCheckBack1, {L"DOCheckBack_1"}, VT_UI1, kReading, Bits(kCheckBack1)}},
    {{804, kWhole, 16, 8}, {par::StopCheckBack2, {L"DOCheckBack"}, VT_UI1, kReading, Bits(kCheckBack2)}},
};
// clang-format on

std::wstring AddressText(const Place& place) {
    return FormatBSTR(
        LR"(<AddressInformation><Protocol id="%s"><FFFmsAddress index="%d" subIndex="%s">)"
        LR"(<PduPosition bitOffset="%d" wBitLength="%d" /></FFFmsAddress></Protocol></AddressInformation>)",
        kFFH1BusCategory, place.index, place.subIndex == kWhole ? L"" : std::to_wstring(place.subIndex),
        place.bitOffset, place.bitLength);
}

std::wstring TypeInformationText(VARTYPE type) {
    return FormatBSTR(
        LR"(<TypeInformation><Simple name="V_eGdcIdentID" type="%s" iecType="UDINT" bitPosition="0" )"
        LR"(bitLength="%d"/></TypeInformation>)",
        VarTypeToText(type), type == VT_BSTR ? 32 : 16);
}

constexpr wchar_t kOutputVariableProperties[] =
    LR"(<PrivateProperties><Property name="PrivateProperties"><Property name="varType" value="outputVar"/>)"
    LR"(</Property></PrivateProperties>)";

ParInfo RecordOf(const Row& row, ParameterKind kind, CFdtVariant address) {
    const bool typed = row.traits & kTyped;
    ParInfo record;
    record.m_eKind = kind;
    record.m_lId = row.id;
    record.m_bsName = row.names.name;
    record.m_bsStrId = row.names.stringId;
    record.m_vAddress = std::move(address);
    record.m_vtDataType = row.type;
    record.m_eValueKind = row.values.kind;
    record.m_vEnumeration = EnumTableToSafeArray(row.values.entries);
    record.m_lFlags = row.flags;
    record.m_bPersistent = row.traits & kStored;
    record.m_lAttribute1 = row.traits & kMarked ? 1 : 2;
    record.m_lExportOptions = row.traits & kExported ? 1 : 0;
    record.m_vExpression = PositionerExpression(row.id);
    record.m_vTypeInformation = typed ? TypeInformationText(row.type) : L"";
    record.m_vPrivateProperties = typed ? kOutputVariableProperties : L"";
    return MakeParameter(std::move(record), row.values.initial);
}

}  // namespace

std::vector<ParInfo> PositionerTable() {
    constexpr ULONG kNoAddress = 0xFFFFFFFF;
    std::vector<ParInfo> records;
    for (const Row& row : kLocalRows) records.push_back(RecordOf(row, PARAM_KIND_LOCAL, kNoAddress));
    for (const auto& [place, row] : kDeviceRows)
        records.push_back(RecordOf(row, PARAM_KIND_DEVICE, AddressText(place)));
    std::ranges::sort(records, {}, &ParInfo::m_lId);
    return records;
}
