#include "host/SimulatedPositioner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Error.h"

using namespace od;

namespace {

constexpr unsigned kOutOfService = 0x01, kAuto = 0x10;
constexpr unsigned kStrokeTest = 0x0B, kFactoryReset = 0xFD, kRestart = 0xFE;
constexpr unsigned kStrokeTestRunning = 0x4000, kCalibrating = 0x8000;

constexpr unsigned kModes[] = {TransducerMode, SecondTransducerMode, AnalogMode, kOpen.mode, kClose.mode, kStop.mode};
constexpr unsigned kOutputs[] = {AnalogOutput, kOpen.output, kClose.output, kStop.output};

constexpr double kLagSeconds = 2, kSwingSeconds = 40, kDiscreteStepSeconds = 6;

}  // namespace

std::optional<BusData> SimulatedPositioner::Read(BusAddress address) {
    Advance();
    return m_objects.Read(address);
}

SimulatedPositioner::WriteResult SimulatedPositioner::Write(BusAddress address, const BusData& data) {
    Advance();
    if (!Accepts(address) || !m_objects.Write(address, data)) return WriteResult::Refused;
    if (address.index == CalibrationCommand) m_calibrationEnd = m_now + calibrationMs;
    return address.index == Command ? Obey(DecodeUnsigned(data)) : WriteResult::Accepted;
}

void SimulatedPositioner::Set(BusAddress address, const BusData& data) {
    Advance();
    if (!m_objects.Write(address, data)) Throw(E_INVALIDARG);
}

void SimulatedPositioner::Pin(BusAddress address, const BusData& data) {
    Set(address, data);
    m_pinned.insert(address);
}

void SimulatedPositioner::TakeOutOfService() {
    for (const unsigned mode : {TransducerMode, SecondTransducerMode})
        Set({mode, kTarget}, EncodeUnsigned(kOutOfService, 1));
}

bool SimulatedPositioner::Accepts(BusAddress address) const {
    if (std::ranges::count(kModes, address.index)) return address.subIndex == kTarget;
    if (std::ranges::count(kOutputs, address.index)) return true;
    if (address.index == WriteLock) return Number({TransducerMode, kActual}) != kAuto;
    const bool command = address.index == Command || address.index == CalibrationCommand;
    return !InService() && (command || Number({WriteLock}) == 0);
}

SimulatedPositioner::WriteResult SimulatedPositioner::Obey(unsigned command) {
    if (command == kStrokeTest) m_strokeTestEnd = m_now + strokeTestMs;
    if (command == kFactoryReset) m_objects = FactoryDefaults();
    const bool restarts = command == kFactoryReset || command == kRestart;
    return restarts && !keepsLinkOnRestart ? WriteResult::AcceptedThenRestarts : WriteResult::Accepted;
}

void SimulatedPositioner::Advance() {
    const ULONGLONG before = std::exchange(m_now, clock());
    const double elapsed = m_start ? (m_now - before) / 1000.0 : 0;
    if (!m_start) m_start = m_now;
    const double seconds = (m_now - *m_start) / 1000.0;

    FollowModes();
    DriveAnalogOutput(seconds);
    DriveDiscreteOutputs(seconds);
    MoveValve(elapsed);
    RunProcedures();
}

void SimulatedPositioner::FollowModes() {
    for (const unsigned mode : kModes) Derive({mode, kActual}, *m_objects.Read({mode, kTarget}));
}

// An imagined control loop swings the setpoint.
void SimulatedPositioner::DriveAnalogOutput(double seconds) {
    if (InDiscreteControl() || !Controls(AnalogMode)) return;
    const BusData setpoint = EncodeFloat(50 + 30 * std::sin(2 * std::numbers::pi * seconds / kSwingSeconds));
    Derive({AnalogSetpoint, kValue}, setpoint);
    Derive({AnalogOutput, kValue}, *m_objects.Read({AnalogSetpoint, kValue}));
}

// An imagined sequence opens, closes and stops in turn.
void SimulatedPositioner::DriveDiscreteOutputs(double seconds) {
    const DiscreteBlock& active =
        kDiscreteBlocks[static_cast<size_t>(seconds / kDiscreteStepSeconds) % std::size(kDiscreteBlocks)];
    for (const DiscreteBlock& block : kDiscreteBlocks) {
        if (InDiscreteControl() && Controls(block.mode))
            for (const unsigned index : {block.setpoint, block.output})
                Derive({index, kValue}, EncodeUnsigned(&block == &active, 1));
        ShowInStatus(block.statusBit, Number({block.output, kValue}) != 0);
    }
}

float SimulatedPositioner::Demand() const {
    const float position = Float({Feedback, kValue});
    if (!InService()) return position;
    if (!InDiscreteControl()) return Float({AnalogOutput, kValue});
    const auto on = [this](const DiscreteBlock& block) { return Number({block.output, kValue}) != 0; };
    return on(kStop) ? position : on(kClose) ? 0 : on(kOpen) ? 100 : position;
}

void SimulatedPositioner::MoveValve(double elapsedSeconds) {
    const float position = Float({Feedback, kValue});
    const float step = (Demand() - position) * (1 - std::exp(-elapsedSeconds / kLagSeconds));
    for (const unsigned index : {Feedback, Readback, AnalogReadback})
        Derive({index, kValue}, EncodeFloat(position + step));
    Derive({TotalTravel}, EncodeFloat(Float({TotalTravel}) + std::fabs(step)));
}

void SimulatedPositioner::RunProcedures() {
    const bool calibrating = m_calibrationEnd > m_now, stroking = m_strokeTestEnd > m_now;
    Derive({CalibrationStatus, 1}, EncodeUnsigned(calibrating, 1));
    ShowInStatus(kCalibrating, calibrating);
    ShowInStatus(kStrokeTestRunning, stroking);

    if (m_strokeTestEnd && !stroking) {
        m_strokeTestEnd.reset();
        const BusData pass = EncodeUnsigned(0, 2);
        Derive({StrokeResults}, EncodeFloat(1.2f) + pass + EncodeFloat(1.5f) + pass + EncodeFloat(2.1f) + pass);
    }
}

bool SimulatedPositioner::InService() const {
    return Number({TransducerMode, kActual}) != kOutOfService;
}

// Cascade includes the Auto bit.
bool SimulatedPositioner::Controls(unsigned modeIndex) const {
    return InService() && (Number({modeIndex, kActual}) & kAuto);
}

void SimulatedPositioner::Derive(BusAddress address, const BusData& data) {
    if (!m_pinned.contains(address) && !m_pinned.contains({address.index})) m_objects.Write(address, data);
}

void SimulatedPositioner::ShowInStatus(unsigned bit, bool on) {
    Derive({Status}, EncodeUnsigned((Number({Status}) & ~bit) | (on ? bit : 0), 4));
}
