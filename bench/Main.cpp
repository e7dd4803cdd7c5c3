#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "bench/Measurements.h"
#include "platform/Scope.h"

namespace {

struct Measurement {
    std::string_view name;
    std::vector<Figure> (*take)();
};

constexpr Measurement kMeasurements[] = {
    {"upload", MeasureUpload},
    {"open", MeasureOpening},
    {"idle", MeasureIdling},
    {"instances", MeasureInstances},  // last: after so many apartments, Wine cannot start another DTM from scratch
};

bool IsKnown(std::string_view name) {
    return std::ranges::count(kMeasurements, name, &Measurement::name) != 0;
}

}  // namespace

int main(int count, char** arguments) {
    const std::vector<std::string_view> chosen(arguments + 1, arguments + count);
    if (!std::ranges::all_of(chosen, IsKnown)) {
        std::fputs("usage: VK_6930_FF_Bench [upload] [open] [idle] [instances]\n", stderr);
        return 2;
    }
    const HRESULT result = Attempt([&] {
        ThrowIfFailed(OleInitialize(nullptr));
        const ScopeExit leave(OleUninitialize);
        for (const auto& [name, take] : kMeasurements)
            if (chosen.empty() || std::ranges::count(chosen, name) != 0) std::ranges::for_each(take(), Print);
    });
    if (FAILED(result)) std::fprintf(stderr, "Failed with 0x%08lX.\n", result);
    return FAILED(result);
}
