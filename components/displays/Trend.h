#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <vector>

#include "components/displays/Scale.h"

// The recent values of one parameter. Times are milliseconds of a steady clock.
class Trend {
public:
    static constexpr ULONGLONG kSpanMs = 120'000;

    // No value, and a long silence, break the curve: it does not claim what nobody has read.
    void Add(ULONGLONG time, std::optional<double> value);

    // The unbroken stretches of the curve in an area whose right edge is now. A stepped curve holds each value until
    // the next one.
    std::vector<std::vector<POINT>> Strokes(ULONGLONG now, const RECT& area, const Scale& scale, bool stepped) const;

    static LONG XOfAge(ULONGLONG ageMs, const RECT& area) noexcept;

private:
    struct Sample {
        ULONGLONG time;
        std::optional<double> value;
    };

    std::deque<Sample> m_samples;
};
