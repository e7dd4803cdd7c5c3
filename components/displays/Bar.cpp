#include "components/displays/Bar.h"

#include <algorithm>

#include "components/ParameterInfo.h"
#include "components/displays/Palette.h"
#include "components/displays/Scale.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Bstr.h"
#include "platform/window/Canvas.h"

namespace {

enum Role : size_t { kValue, kLowEnd, kHighEnd };

constexpr Canvas::TextStyle kCaption{.color = palette::kInk, .bold = true};
constexpr Canvas::TextStyle kReadout{.color = palette::kInk, .align = DT_RIGHT, .points = 12, .bold = true};
constexpr Canvas::TextStyle kTickLabel{.color = palette::kFaintInk, .align = DT_CENTER};

constexpr LONG kTickLength = 4;
constexpr int kMaximumSteps = 10;

}  // namespace

Bar::Bar() noexcept : ParameterDisplay(CLSID_BarDisplay, {430, 84}) {}

void Bar::Paint(HDC device, const RECT& bounds) {
    const Canvas canvas(device);
    canvas.Fill(bounds, palette::kPanel);
    canvas.Frame(bounds, palette::kEdge);
    if (Parameters().empty()) return;

    const auto [labelWidth, line] = canvas.Measure(L"-00000", kTickLabel);
    const RECT heading{bounds.left + labelWidth / 2, bounds.top + line / 4, bounds.right - labelWidth / 2,
                       bounds.top + 2 * line};
    const Parameter& shown = Parameters()[kValue];
    canvas.Text(heading, Caption(shown), kCaption);
    canvas.Text(heading, ReadoutText(shown.value, shown.format), kReadout);

    const RECT track{heading.left, heading.bottom + line / 4, heading.right,
                     bounds.bottom - 3 * line / 2 - kTickLength};
    const Scale scale{Number(kLowEnd).value_or(Scale().low), Number(kHighEnd).value_or(Scale().high)};
    canvas.Fill(track, palette::kGrid);
    if (const auto value = Number(kValue))
        canvas.Fill({track.left, track.top, scale.Position(*value, track.left, track.right), track.bottom},
                    palette::kBlue);
    canvas.Frame(track, palette::kEdge);

    for (const auto& [value, label] : scale.Ticks(std::min<int>(Width(track) / labelWidth, kMaximumSteps))) {
        const LONG x = scale.Position(value, track.left, track.right - 1);
        canvas.Line({x, track.bottom}, {x, track.bottom + kTickLength}, palette::kEdge);
        canvas.Text(RectAt(x - labelWidth, track.bottom + kTickLength, 2 * labelWidth + 1, line), label, kTickLabel);
    }
}

std::optional<double> Bar::Number(size_t index) const noexcept {
    return index < Parameters().size() ? FiniteNumber(Parameters()[index].value) : std::nullopt;
}

// A value that was bound without a name goes by the one that the DTM has for it.
std::wstring Bar::Caption(const Parameter& parameter) const {
    if (!parameter.name.empty()) return parameter.name;
    const Variant name = ParameterInfo(Dtm(), parameter.id, PARINFO_NAME);
    return name.vt == VT_BSTR ? TextOf(name.bstrVal) : L"";
}
