// The measurements of a large project.

#include <rpc.h>

#include <list>

#include "bench/Measurements.h"
#include "bench/Meters.h"
#include "host/HostedDtm.h"

namespace {

constexpr size_t kInstances = 200;
constexpr size_t kBatch = 20;
constexpr double kKiB = 1024;
constexpr double kMiB = 1024 * kKiB;
// A worker thread still reports to the frame after the call that gave it the job has returned.
constexpr DWORD kSettleMs = 250;

using Project = std::list<HostedDtm>;

struct Cost {
    Milliseconds time, processorTime;
};

Cost AddInstances(Project& project, size_t count) {
    const Milliseconds usedBefore = ProcessorTime();
    const auto start = Clock::now();
    for (size_t added = 0; added < count; ++added) project.emplace_back().SetUpNew();
    const Cost cost{Clock::now() - start, ProcessorTime() - usedBefore};
    PauseWithMessagePump(kSettleMs);
    return cost;
}

// Wine listens for other processes on one pipe for each apartment, and hangs for good at the 64th. Calls within the
// process do without. It listens again when it meets a new interface, so one instance has to keep them all in use.
void StopListeningToOtherProcesses() noexcept {
    while (RpcMgmtStopServerListening(nullptr) == RPC_S_OK) {
    }
}

}  // namespace

// Each instance has a frame container and a simulated positioner of its own, whose share is included.
std::vector<Figure> MeasureInstances() {
    Figure growth{.title = "Creating and configuring the last 20 of 200 live instances, over the first 20",
                  .limit = 1.2};
    Figure heap{.title = "Heap per configured instance", .unit = " MiB", .limit = 1};

    // What is loaded once for all instances would slow the first batch, and flatter the last.
    Project warmUp;
    AddInstances(warmUp, 1);
    StopListeningToOtherProcesses();

    for (size_t run = 0; run < kRuns; ++run) {
        Project project;
        const double heapBefore = HeapInUse();
        const Cost first = AddInstances(project, kBatch);
        AddInstances(project, kInstances - 2 * kBatch);
        const Cost last = AddInstances(project, kBatch);
        const double bytes = HeapInUse() - heapBefore;

        growth.samples.push_back(
            {last.time / first.time,
             FormatBSTR(L"%.0f ms over %.0f ms, in processor time %.0f ms over %.0f ms", last.time.count(),
                        first.time.count(), last.processorTime.count(), first.processorTime.count())});
        heap.samples.push_back({bytes / kInstances / kMiB,
                                FormatBSTR(L"%.0f KiB for %d instances", bytes / kKiB, static_cast<int>(kInstances))});
    }
    return {growth, heap};
}
