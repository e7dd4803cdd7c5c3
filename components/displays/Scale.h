#pragma once

#include <ole2.h>

#include <optional>
#include <string>
#include <vector>

// A linear range of values, laid over a stretch of pixels.
struct Scale {
    struct Tick {
        double value;
        std::wstring label;
    };

    double low = 0;
    double high = 100;

    // A value outside the range stays at the nearer end. In a range without extent everything is at the start.
    LONG Position(double value, LONG start, LONG end) const noexcept;
    // The round values of the range, no more than the given number of steps apart from end to end.
    std::vector<Tick> Ticks(int maximumSteps, bool wholeNumbers = false) const;
};

// Nothing for a value that has no place on a scale: an empty one, or one that is not a finite number.
std::optional<double> FiniteNumber(const VARIANT& value) noexcept;

// The value in a display's format, or a dash where FiniteNumber has none.
std::wstring ReadoutText(const VARIANT& value, const std::wstring& format);
