#include "components/displays/TrendChart.h"

#include <algorithm>

#include "components/displays/Palette.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Text.h"

namespace {

constexpr Canvas::TextStyle kLabel{.color = palette::kInk};
constexpr Canvas::TextStyle kReadout{.color = palette::kInk, .bold = true};
constexpr Canvas::TextStyle kTimeLabel{.color = palette::kFaintInk, .align = DT_CENTER};

constexpr ULONGLONG kTimeTickMs = 20'000;
constexpr ULONGLONG kDayMs = 24 * 60 * 60 * 1000;
constexpr int kMaximumSteps = 10;
constexpr LONG kGap = 6;

// The frame of the curves, and the stretch inside it that the scales cover: a curve at its limit stays off the frame.
struct PlotArea {
    RECT frame;
    RECT data;
    SIZE label;
};

PlotArea PlotAreaIn(const RECT& bounds, SIZE label) noexcept {
    const RECT frame{bounds.left + label.cx + kGap, bounds.top + 2 * label.cy + kGap, bounds.right - label.cx - kGap,
                     bounds.bottom - label.cy - 2 * kGap};
    return {frame, {frame.left, frame.top + kGap, frame.right - kGap, frame.bottom - kGap}, label};
}

ULONGLONG TimeOfDayMs() noexcept {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
}

std::wstring ClockText(ULONGLONG timeOfDayMs) {
    const int seconds = timeOfDayMs % kDayMs / 1000;
    return FormatBSTR(L"%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void PaintTimeAxis(const Canvas& canvas, const PlotArea& plot) {
    const ULONGLONG now = TimeOfDayMs() + kDayMs;  // so that a tick may lie before midnight
    for (ULONGLONG age = now % kTimeTickMs; age <= Trend::kSpanMs; age += kTimeTickMs) {
        const LONG x = Trend::XOfAge(age, plot.data);
        canvas.Line({x, plot.frame.top}, {x, plot.frame.bottom}, palette::kGrid);
        canvas.Text(RectAt(x - plot.label.cx, plot.frame.bottom + kGap / 2, 2 * plot.label.cx, plot.label.cy),
                    ClockText(now - age), kTimeLabel);
    }
}

// The grid follows the left scale.
void PaintScale(const Canvas& canvas, const PlotArea& plot, const Scale& scale, bool wholeNumbers, COLORREF color,
                bool left) {
    const auto [width, height] = plot.label;
    const LONG x = left ? plot.frame.left - kGap - width : plot.frame.right + kGap;
    const int steps = std::min<int>(Height(plot.data) / (2 * height), kMaximumSteps);
    for (const auto& [value, label] : scale.Ticks(steps, wholeNumbers)) {
        const LONG y = scale.Position(value, plot.data.bottom, plot.data.top);
        if (left) canvas.Line({plot.frame.left, y}, {plot.frame.right, y}, palette::kGrid);
        canvas.Text(RectAt(x, y - height / 2, width, height), label, {color, UINT(left ? DT_RIGHT : DT_LEFT)});
    }
}

void PaintStroke(const Canvas& canvas, std::span<const POINT> stroke, COLORREF color, int width) {
    canvas.Lines(stroke, color, width);
    // The dot at its end is all there is to see of a single value.
    const auto [x, y] = stroke.back();
    canvas.Disc({x - width - 1, y - width - 1, x + width + 1, y + width + 1}, color, color);
}

}  // namespace

// The first curve is the wider one, so that it still shows where the second covers it.
TrendChart::TrendChart()
    : ParameterDisplay(CLSID_ChartDisplay, {612, 390}),
      m_series{Series{{}, palette::kBlue, 4}, Series{{}, palette::kOrange, 2}} {}

size_t TrendChart::BoundSeries() const noexcept {
    return std::min(Parameters().size(), m_series.size());
}

STDMETHODIMP TrendChart::ShowValue(long id, VARIANT value) noexcept try {
    RETURN_IF_FAILED(ParameterDisplay::ShowValue(id, value));
    for (size_t index = 0; index < BoundSeries(); ++index) {
        if (Parameters()[index].id != id) continue;
        const auto number = FiniteNumber(value);
        m_series[index].trend.Add(GetTickCount64(), number);
        if (number) m_series[index].discrete = value.vt != VT_R4 && value.vt != VT_R8;
    }
    return S_OK;
}
CATCH_AS_HRESULT

void TrendChart::Paint(HDC device, const RECT& bounds) {
    const Canvas canvas(device);
    canvas.Fill(bounds, palette::kPanel);
    canvas.Frame(bounds, palette::kEdge);

    const PlotArea plot = PlotAreaIn(bounds, canvas.Measure(L"-0000", kLabel));
    if (IsRectEmpty(&plot.data)) return;
    PaintLegend(canvas, {plot.frame.left, bounds.top, plot.frame.right, plot.frame.top});
    PaintTimeAxis(canvas, plot);
    for (const Series& series : m_series)
        if (series.hasScale) PaintScale(canvas, plot, series, series.discrete, series.color, &series == &m_series[0]);
    canvas.Frame(plot.frame, palette::kEdge);

    const ULONGLONG now = GetTickCount64();
    for (const Series& series : m_series) {
        if (!series.hasCurve) continue;
        for (const auto& stroke : series.trend.Strokes(now, plot.data, series, series.discrete))
            PaintStroke(canvas, stroke, series.color, series.lineWidth);
    }
}

// Each entry has room for the longest value, so that nothing moves as the values change.
void TrendChart::PaintLegend(const Canvas& canvas, RECT area) const {
    constexpr LONG kSampleWidth = 18;
    const LONG middle = (area.top + area.bottom) / 2;
    for (size_t index = 0; index < BoundSeries(); ++index) {
        const Series& series = m_series[index];
        const Parameter& parameter = Parameters()[index];
        if (!series.inLegend) continue;

        canvas.Line({area.left, middle}, {area.left + kSampleWidth, middle}, series.color, series.lineWidth);
        area.left += kSampleWidth + kGap;
        canvas.Text(area, parameter.name, kLabel);
        area.left += canvas.Measure(parameter.name, kLabel).cx + kGap;
        canvas.Text(area, ReadoutText(parameter.value, parameter.format), kReadout);
        area.left += canvas.Measure(L"-0.00000e-00", kReadout).cx + kGap;
    }
}
