// The measurements of one DTM that is online.

#include "bench/BusWatch.h"
#include "bench/Measurements.h"
#include "host/DeviceWindow.h"

namespace {

constexpr DWORD kLatencyMs = 30;
// The "Device" window waits this long before it does anything.
constexpr Milliseconds kOpeningPause{3000};
// Longer than any gap between two of the first reads of a window.
constexpr Milliseconds kFillingGap{1500};
// Two periods of the DTM's heartbeat.
constexpr DWORD kIdleMs = 10'000;

template <class Run>
std::vector<Sample> SampleOnline(Run run) {
    HostedDtm dtm;
    dtm.channel->latencyMs = kLatencyMs;
    dtm.SetUpNew();
    dtm.Connect();
    std::vector<Sample> samples;
    while (samples.size() < kRuns) samples.push_back(run(dtm));
    return samples;
}

Sample TimeOverBusTime(const BusWatch& bus, Clock::time_point end, Milliseconds pause = {}) {
    const Milliseconds time = end - bus.Start();
    const BusWatch::Load load = bus.LoadUntil(end);
    if (load.transactions == 0) Throw(E_UNEXPECTED);
    return {time / (pause + load.time),
            FormatBSTR(L"%.0f ms, with %.0f ms on the bus for %d transactions", time.count(), load.time.count(),
                       static_cast<int>(load.transactions))};
}

// From the frame's request to the DTM's report.
Sample Upload(HostedDtm& dtm) {
    Clock::time_point reported;
    const ScopedValue listen(dtm.frame->onCall, [&](const FrameCall& call) {
        if (call.method == "OnUploadFinished") reported = Clock::now();
    });
    const BusWatch bus(*dtm.channel.Get());
    if (!dtm.Upload()) Throw(E_FAIL);
    return TimeOverBusTime(bus, reported);
}

// Until the window stands and each of its values has been read once.
Sample Open(HostedDtm& dtm) {
    const BusWatch bus(*dtm.channel.Get());
    const DeviceWindow window(dtm);
    const auto standing = Clock::now();
    const auto filled = [&] { return std::max(standing, bus.LastNewAnswer()); };
    if (!Eventually([&] { return Clock::now() - filled() > kFillingGap; })) Throw(E_UNEXPECTED);
    return TimeOverBusTime(bus, filled(), kOpeningPause);
}

// The frame and the simulated positioner run in this process, so their share is included.
Sample Idle(HostedDtm& dtm) {
    const BusWatch bus(*dtm.channel.Get());
    const Milliseconds usedBefore = ProcessorTime();
    PauseWithMessagePump(kIdleMs);
    const Milliseconds used = ProcessorTime() - usedBefore;
    const auto end = Clock::now();
    if (!dtm.Online()) Throw(E_FAIL);

    const Milliseconds time = end - bus.Start();
    return {100 * used / time, FormatBSTR(L"%.0f ms of processor time in %.0f ms with %d transactions", used.count(),
                                          time.count(), static_cast<int>(bus.LoadUntil(end).transactions))};
}

}  // namespace

std::vector<Figure> MeasureUpload() {
    return {{.title = "An upload with 30 ms a transaction, over its time on the bus (aim: 1.02)",
             .limit = 1.10,
             .samples = SampleOnline(Upload)}};
}

std::vector<Figure> MeasureOpening() {
    return {{.title = "Opening \"Device\" with 30 ms a transaction, over its pause of 3 s plus its time on the bus",
             .limit = 1.25,
             .samples = SampleOnline(Open)}};
}

std::vector<Figure> MeasureIdling() {
    return {{.title = "Use of one core, online and idle with no window",
             .unit = " %",
             .limit = 1,
             .samples = SampleOnline(Idle)}};
}
