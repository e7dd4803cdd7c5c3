#include "components/displays/Scale.h"

#include <algorithm>
#include <cmath>

#include "support/ValueText.h"
#include "support/VariantConversion.h"

namespace {

// Keeps a rounding error from costing a tick at the end of the range.
constexpr double kTolerance = 1e-6;

// The first of 1, 2, 5, 10, 20, ... (or of their tenths, hundredths, ...) that is not smaller.
double RoundedUp(double step) noexcept {
    const double decade = std::pow(10, std::floor(std::log10(step)));
    for (const double factor : {1, 2, 5})
        if (factor + kTolerance >= step / decade) return factor * decade;
    return 10 * decade;
}

bool HasExtent(const Scale& scale) noexcept {
    return scale.high > scale.low && std::isfinite(scale.high - scale.low);
}

}  // namespace

LONG Scale::Position(double value, LONG start, LONG end) const noexcept {
    if (!HasExtent(*this)) return start;
    return start + std::lround(std::clamp((value - low) / (high - low), 0.0, 1.0) * (end - start));
}

std::vector<Scale::Tick> Scale::Ticks(int maximumSteps, bool wholeNumbers) const {
    if (!HasExtent(*this)) return {};
    const int steps = std::max(maximumSteps, 1);
    const double step = std::max(RoundedUp((high - low) / steps), wholeNumbers ? 1.0 : 0.0);
    const double first = std::ceil(low / step - kTolerance);

    std::vector<Tick> ticks;
    for (int index = 0; index <= steps && first + index <= high / step + kTolerance; ++index) {
        const double value = (first + index) * step;
        ticks.push_back({value, ReadoutText(Variant(value), L"%g")});
    }
    return ticks;
}

std::optional<double> FiniteNumber(const VARIANT& value) noexcept {
    const auto number = value.vt == VT_EMPTY ? std::nullopt : TryConvert<double>(value);
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::wstring ReadoutText(const VARIANT& value, const std::wstring& format) {
    const auto text = FiniteNumber(value) ? FormatValue(value, format.empty() ? L"%g" : format.c_str()) : std::nullopt;
    return text.value_or(L"\u2013");
}
