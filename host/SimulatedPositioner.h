#pragma once

#include <functional>
#include <set>

#include "host/PositionerObjects.h"

// A positioner with its valve. It has no timer, since timers stand still during the pages' pauses: every request
// first brings its state up to the clock.
class SimulatedPositioner {
public:
    enum class WriteResult { Accepted, Refused, AcceptedThenRestarts };

    // As the bus sees it. Settings are refused unless it is out of service and unlocked.
    std::optional<BusData> Read(BusAddress address);
    WriteResult Write(BusAddress address, const BusData& data);

    // Behind the bus's back, and past every rule.
    void Set(BusAddress address, const BusData& data);
    // As Set, and the simulation leaves the value alone from now on.
    void Pin(BusAddress address, const BusData& data);
    void TakeOutOfService();

    // Some positioners restart behind a link that stays up.
    bool keepsLinkOnRestart = false;
    ULONGLONG calibrationMs = 12000;
    ULONGLONG strokeTestMs = 5000;
    std::function<ULONGLONG()> clock = [] { return GetTickCount64(); };

private:
    void Advance();
    void FollowModes();
    void DriveAnalogOutput(double seconds);
    void DriveDiscreteOutputs(double seconds);
    void MoveValve(double elapsedSeconds);
    void RunProcedures();
    float Demand() const;

    bool Accepts(BusAddress address) const;
    WriteResult Obey(unsigned command);

    unsigned Number(BusAddress address) const { return DecodeUnsigned(*m_objects.Read(address)); }
    float Float(BusAddress address) const { return DecodeFloat(*m_objects.Read(address)); }
    bool InService() const;
    bool InDiscreteControl() const { return Number({od::ControlMode}) != 0; }
    bool Controls(unsigned modeIndex) const;
    void Derive(BusAddress address, const BusData& data);
    void ShowInStatus(unsigned bit, bool on);

    ObjectDictionary m_objects = od::FactoryDefaults();
    std::set<BusAddress> m_pinned;
    std::optional<ULONGLONG> m_start, m_calibrationEnd, m_strokeTestEnd;
    ULONGLONG m_now = 0;
};
