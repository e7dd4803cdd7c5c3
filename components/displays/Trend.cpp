#include "components/displays/Trend.h"

namespace {

// Longer than the slowest cycle in which a page reads a value that is also plotted.
constexpr ULONGLONG kLongestSilenceMs = 10'000;

}  // namespace

void Trend::Add(ULONGLONG time, std::optional<double> value) {
    if (!m_samples.empty() && time - m_samples.back().time > kLongestSilenceMs) m_samples.push_back({time});
    m_samples.push_back({time, value});
    while (time - m_samples.front().time > kSpanMs) m_samples.pop_front();
}

std::vector<std::vector<POINT>> Trend::Strokes(ULONGLONG now, const RECT& area, const Scale& scale,
                                               bool stepped) const {
    std::vector<std::vector<POINT>> strokes(1);
    for (const auto& [time, value] : m_samples) {
        if (!value || now - time > kSpanMs) {
            strokes.emplace_back();
            continue;
        }
        std::vector<POINT>& stroke = strokes.back();
        const POINT point{XOfAge(now - time, area), scale.Position(*value, area.bottom, area.top)};
        if (stepped && !stroke.empty()) stroke.push_back({point.x, stroke.back().y});
        stroke.push_back(point);
    }
    std::erase_if(strokes, [](const auto& stroke) { return stroke.empty(); });
    return strokes;
}

LONG Trend::XOfAge(ULONGLONG ageMs, const RECT& area) noexcept {
    return Scale{0, kSpanMs}.Position(ageMs, area.right, area.left);
}
