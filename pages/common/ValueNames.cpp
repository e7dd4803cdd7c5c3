#include "pages/common/ValueNames.h"

#include <algorithm>
#include <iterator>

#include "platform/Text.h"
#include "support/translation/TranslatedText.h"

namespace {

// How the technician knows a value. The parameter table's names are the programmers' (several are another value's),
// and documents and the translation file use them, so they stay as they are.
struct MessageName {
    enum Kind {
        Label,        // of the value's field, as the page shows it
        Description,  // in English, for a value that no page shows; the translation may have another
    };
    Kind kind;
    ParameterId id;
    const wchar_t* text;
};

constexpr MessageName Label(ParameterId id, const wchar_t* text) {
    return {MessageName::Label, id, text};
}
constexpr MessageName Description(ParameterId id, const wchar_t* text) {
    return {MessageName::Description, id, text};
}

// Every value that a page command reads or writes. A value written under an id of its own is named as the field that
// shows the same address.
constexpr MessageName kNames[] = {
    // The mode changes
    Description(par::TransducerTargetMode, L"the target mode of the transducer block"),
    Description(par::FirstModeCommand, L"the target mode of the transducer block"),
    Description(par::SecondModeCommand, L"the second target mode of a mode change"),
    Label(par::TransducerActualMode, L"Actual Mode"),

    // Control mode and write lock
    Label(par::ControlMode, L"Control Mode"),
    Label(par::ControlModeCommand, L"Control Mode"),
    Label(par::WriteLock, L"Write Locking"),
    Label(par::WriteLockCommand, L"Write Locking"),

    // Position control
    Label(par::AOTargetMode, L"AO FB Target Mode"),
    Label(par::AOActualMode, L"AO FB Actual Mode"),
    Label(par::AOOutValue, L"Output Value"),
    Label(par::AOOutQuality, L"Quality"),
    Label(par::AOOutStatus, L"Status"),

    // Discrete control: the open block's modes are on the page, the other two blocks' are not, nor are the setpoints
    Label(par::OpenTargetMode, L"Target Mode"),
    Label(par::OpenActualMode, L"Actual Mode"),
    Description(par::CloseTargetMode, L"the target mode of the CLOSE block"),
    Description(par::StopTargetMode, L"the target mode of the STOP block"),
    Description(par::CloseActualMode, L"the actual mode of the CLOSE block"),
    Description(par::StopActualMode, L"the actual mode of the STOP block"),
    Description(par::OpenSetpoint, L"the setpoint of the OPEN block"),
    Description(par::CloseSetpoint, L"the setpoint of the CLOSE block"),
    Description(par::StopSetpoint, L"the setpoint of the STOP block"),
    Label(par::OpenOutValue, L"Output Value"),
    Label(par::OpenOutQuality, L"Quality"),
    Label(par::OpenOutStatus, L"Status"),
    Label(par::CloseOutValue, L"Output Value"),
    Label(par::CloseOutQuality, L"Quality"),
    Label(par::CloseOutStatus, L"Status"),
    Label(par::StopOutValue, L"Output Value"),
    Label(par::StopOutQuality, L"Quality"),
    Label(par::StopOutStatus, L"Status"),

    // Calibration, and what it may change
    Description(par::CalibrationCommand, L"the calibration command"),
    Description(par::CalibrationStatus, L"the calibration status"),
    Label(par::Deadzone, L"Deadband"),
    Label(par::KF, L"KF"),
    Label(par::KP, L"KP"),
    Label(par::KI, L"KI"),
    Label(par::KD, L"KD"),
    Label(par::KPFine, L"KP_"),
    Label(par::KIFine, L"KI_"),
    Label(par::KDFine, L"KD_"),
    Label(par::ActuatorDirection, L"Actuator Direction"),
    Label(par::PVZero, L"PV Zero"),
    Label(par::PVEnd, L"PV End"),
    Label(par::TightShutOpen, L"Tight Shut Open"),
    Label(par::TightShutClose, L"Thigt Shut Close"),
    // The table names the two pairs of alarm limits the other way round.
    Label(par::LoLoAlarm, L"Lo Alarm"),
    Label(par::HiHiAlarm, L"Hi Alarm"),
    Label(par::LoAlarm, L"Lo Lo Alarm"),
    Label(par::HiAlarm, L"Hi Hi Alarm"),
    Label(par::DeviationDeadband, L"Deviation Deadband"),
    Label(par::DeviationTime, L"Deviation Time"),
    Label(par::NominalValveStroke, L"Total Valve Travel Limit"),
    Label(par::TotalValveTravel, L"Total Valve Travel"),

    // The partial-stroke test, and the resets
    Label(par::PstMode, L"PST Mode"),
    Label(par::PstStartPosition, L"Start Position"),
    Label(par::PstTargetPosition1, L"Target Position 1"),
    Label(par::PstTargetPosition2, L"Target Position 2"),
    Label(par::PstTolerance, L"Tolerance"),
    Label(par::PstInterval, L"Interval"),
    Label(par::PstLimitTime, L"Limit Time"),
    Label(par::PstLatency, L"Latency"),
    Label(par::PstTime1, L"Partial Stroke Time 1"),
    Label(par::PstResult1, L"PST Result 1"),
    Label(par::PstTime2, L"Partial Stroke Time 2"),
    Label(par::PstResult2, L"PST Result 2"),
    Label(par::PstTime3, L"Partial Stroke Time 3"),
    Label(par::PstResult3, L"PST Result 3"),
    Description(par::DeviceCommand, L"the command object of the positioner"),
    Description(par::StatusFunctionByte, L"the function byte of the device status"),

    // The user characterisation curve
    Label(par::UserSet0, L"User Set 0%"),
    Label(par::UserSet10, L"User Set 10%"),
    Label(par::UserSet20, L"User Set 20%"),
    Label(par::UserSet30, L"User Set 30%"),
    Label(par::UserSet40, L"User Set 40%"),
    Label(par::UserSet50, L"User Set 50%"),
    Label(par::UserSet60, L"User Set 60%"),
    Label(par::UserSet70, L"User Set 70%"),
    Label(par::UserSet80, L"User Set 80%"),
    Label(par::UserSet90, L"User Set 90%"),
    Label(par::UserSet100, L"User Set 100%"),
};

const MessageName* NameOf(ParameterId id) {
    const auto* const name = std::ranges::find(kNames, id, &MessageName::id);
    return name == std::end(kNames) ? nullptr : name;
}

std::wstring Quoted(const MessageName& name) {
    return FormatBSTR(L"\"%s\"", name.text);
}

std::wstring Described(const DtmAccess& dtm, const MessageName& name) {
    std::wstring text = TranslatedParameterText(dtm.Unknown(), name.id, L"MessageName").value_or(L"");
    // A translation that leaves it blank has none.
    if (text.find_first_not_of(L" \t\r\n") == std::wstring::npos) text = name.text;
    return text;
}

}  // namespace

std::wstring ValueSubject(const DtmAccess& dtm, ParameterId id) {
    const MessageName* const name = NameOf(id);
    // Should a command come to use a value without an entry, the address that follows still tells which it is.
    if (!name) return L"The value";
    if (name->kind == MessageName::Label) return L"The value " + Quoted(*name);
    std::wstring text = Described(dtm, *name);
    // It begins the sentence.
    CharUpperBuffW(text.data(), 1);
    return text;
}

std::wstring ValueName(const DtmAccess& dtm, ParameterId id) {
    const MessageName* const name = NameOf(id);
    if (!name) return L"the value";
    return name->kind == MessageName::Label ? Quoted(*name) : Described(dtm, *name);
}
