#include "host/PositionerObjects.h"

namespace {

const BusData kGood = "80";

BusData Word(unsigned value) {
    return EncodeUnsigned(value, 2);
}

std::vector<BusData> Floats(std::initializer_list<float> values) {
    std::vector<BusData> members;
    for (const float value : values) members.push_back(EncodeFloat(value));
    return members;
}

}  // namespace

ObjectDictionary od::FactoryDefaults() {
    const std::vector<BusData> inAuto = {"10", "10", "39", "10"};  // target, actual, permitted, normal
    const std::vector<BusData> halfOpen = {kGood, EncodeFloat(50)};
    const BusData noResult = Word(4);

    ObjectDictionary::Objects objects = {
        {413, {Word(17)}},  // static revision
        {TransducerMode, inAuto},
        {422, {EncodeUnsigned(683603, 4)}},  // manufacturer
        {423, {Word(49)}},                   // device type
        {424, {"03"}},                       // device revision
        {428, {"01"}},                       // restart: run
        {439, {EncodeText("VK-6930", 8)}},
        {446, {"01"}},  // the resource block's write lock
        {453, {Word(0)}},
        {480, {EncodeText("Positioner software rev.", 26), EncodeText("2.1.04", 6)}},
        {481, {EncodeText("Positioner model", 16), EncodeText("VK-6930 FF", 16)}},
        {484,
         {EncodeText("FF rev.", 7), EncodeText("1.3.12", 6), EncodeText(" Hardware", 12), EncodeText("B-02.10", 7)}},
        {485, {EncodeText("FF stack 4.20", 13)}},
        {486, {EncodeText("VK6930-2408-001742", 36)}},  // serial number
        {SecondTransducerMode, inAuto},
        {Feedback, halfOpen},
        {503, Floats({99})},  // tight shut, open
        {504, Floats({1})},   // tight shut, closed
        {Readback, halfOpen},
        {508, Floats({5})},       // deviation deadband
        {509, Floats({60})},      // deviation time
        {511, Floats({95})},      // high alarm
        {512, Floats({5})},       // low alarm
        {513, Floats({500000})},  // travel limit
        {TotalTravel, Floats({18250})},
        {527, {"00"}},  // direct
        {Command, {Word(0)}},
        {Status, {"00000000"}},
        {545, {"00"}},  // linear
        {548, Floats({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100})},
        {549, {Word(410), Word(3686)}},                                                // sensor zero and end
        {550, {Word(50), Word(40), Word(30), Word(15), Word(10), Word(5), Word(20)}},  // gains
        {551, Floats({0.5})},                                                          // deadzone
        // The partial-stroke test: mode, start, three targets, tolerance, interval, limit time and latency.
        {552,
         {Word(0), EncodeFloat(100), EncodeFloat(90), EncodeFloat(80), EncodeFloat(70), EncodeFloat(5), Word(30),
          Word(60), Word(10)}},
        {StrokeResults, {EncodeFloat(0), noResult, EncodeFloat(0), noResult, EncodeFloat(0), noResult}},
        {554, Floats({-5, 105})},  // low-low and high-high alarm
        {ControlMode, {"00"}},
        {CalibrationCommand, {"00"}},
        {CalibrationStatus, {"00"}},
        {WriteLock, {"00"}},
        {AnalogMode, inAuto},
        {AnalogSetpoint, halfOpen},
        {AnalogOutput, halfOpen},
        {AnalogReadback, halfOpen},
    };
    for (const DiscreteBlock& block : kDiscreteBlocks) {
        objects[block.mode] = inAuto;
        objects[block.setpoint] = objects[block.output] = {kGood, "00"};
        objects[block.checkBack] = {"000000"};
    }
    return ObjectDictionary(std::move(objects));
}
