#include "components/displays/StatusLamps.h"

#include <algorithm>

#include "components/ParameterInfo.h"
#include "components/displays/Palette.h"
#include "interfaces/VK_6930_FF_Components.h"
#include "platform/window/Canvas.h"
#include "support/Enumerations.h"
#include "support/VariantConversion.h"

namespace {

constexpr Canvas::TextStyle kLitLabel{.color = palette::kInk, .bold = true};
constexpr Canvas::TextStyle kDarkLabel{.color = palette::kFaintInk};
constexpr Canvas::TextStyle kUnknownMark{.color = palette::kFaintInk, .align = DT_CENTER, .points = 7};

constexpr LONG kLampGap = 4;

constexpr UINT_PTR kOutdatedTimer = 1;
constexpr UINT kOutdatedAfterMs = 10'000;

}  // namespace

StatusLamps::StatusLamps() noexcept : ParameterDisplay(CLSID_StatusDisplay, {260, 155}) {}

STDMETHODIMP StatusLamps::ShowValue(long id, VARIANT value) noexcept {
    RETURN_IF_FAILED(ParameterDisplay::ShowValue(id, value));
    m_outdated = false;
    if (Hwnd()) SetTimer(Hwnd(), kOutdatedTimer, kOutdatedAfterMs, nullptr);
    return S_OK;
}

Handled StatusLamps::OnMessage(const Message& message) {
    if (message.id != WM_TIMER) return ParameterDisplay::OnMessage(message);
    KillTimer(Hwnd(), kOutdatedTimer);
    m_outdated = true;
    ViewChanged();
    return 0;
}

void StatusLamps::Paint(HDC device, const RECT& bounds) {
    const Canvas canvas(device);
    canvas.Fill(bounds, palette::kPanel);
    canvas.Frame(bounds, palette::kEdge);
    const std::vector<Lamp> lamps = Lamps();
    if (lamps.empty()) return;

    const LONG size = canvas.Measure(L"0", kLitLabel).cy;
    RECT area = bounds;
    InflateRect(&area, -size, -size / 2);
    const LONG count = lamps.size();
    const LONG rows = std::clamp(Height(area) / size, 1L, count);
    const SIZE cell{Width(area) / ((count + rows - 1) / rows), std::min(Height(area) / rows, size + kLampGap)};

    for (LONG index = 0; const auto& [label, state] : lamps) {
        const RECT place =
            RectAt(area.left + index / rows * cell.cx, area.top + index % rows * cell.cy, cell.cx, cell.cy);
        const RECT lamp = RectAt(place.left, place.top + (cell.cy - size) / 2, size, size);
        const bool lit = state == Lamp::On;
        canvas.Disc(lamp, lit ? palette::kAmber : palette::kGrid, lit ? palette::kOrange : palette::kEdge);
        if (state == Lamp::Unknown) canvas.Text(lamp, L"?", kUnknownMark);
        canvas.Text({lamp.right + size / 2, place.top, place.right, place.bottom}, label, lit ? kLitLabel : kDarkLabel);
        ++index;
    }
}

std::vector<StatusLamps::Lamp> StatusLamps::Lamps() const {
    std::vector<Lamp> lamps;
    for (const Parameter& parameter : Parameters()) {
        const bool known = !m_outdated && !parameter.value.IsEmpty() && !(parameter.state & PARAM_DEVICE_ERROR);
        const auto bits = known ? TryConvert<ULONG>(parameter.value) : std::nullopt;
        for (const EnumEntry& item : GetEnumEntries(ParameterInfo(Dtm(), parameter.id, PARINFO_ENUMERATION))) {
            const ULONG mask = item.value;
            if (mask)
                lamps.push_back({item.text, !bits ? Lamp::Unknown : (*bits & mask) == mask ? Lamp::On : Lamp::Off});
        }
    }
    return lamps;
}
