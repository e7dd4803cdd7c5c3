#pragma once

#include <string>
#include <vector>

inline constexpr size_t kRuns = 5;

// One run of a measurement: its result, and in words what that was worked out from.
struct Sample {
    double value = 0;
    std::wstring basis;
};

// A result of the benchmark. It is judged by the median of its samples.
struct Figure {
    const char* title;
    const char* unit = "";
    double limit = 0;
    std::vector<Sample> samples;
};

void Print(Figure figure);
