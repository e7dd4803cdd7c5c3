#include "components/frame/Header.h"

#include "interfaces/VK_6930_FF_Components.h"
#include "platform/Bstr.h"
#include "platform/window/Canvas.h"
#include "support/VariantConversion.h"

namespace {

constexpr COLORREF kBand = RGB(0x1F, 0x3A, 0x56);
constexpr COLORREF kAccent = RGB(0x2E, 0x9C, 0xCA);
constexpr COLORREF kTitle = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kSubtitle = RGB(0xB8, 0xCB, 0xDC);

constexpr int kAccentHeight = 3;
constexpr int kSignCentre = 42;
constexpr int kTextLeft = 82;

// The body, the stem and the diaphragm actuator in one stroke, about the sign's centre.
constexpr POINT kValveSign[] = {{0, 11},    {-20, 1},  {-20, 21}, {20, 1},  {20, 21},  {0, 11},   {0, -11}, {-14, -11},
                                {-12, -17}, {-7, -21}, {0, -22},  {7, -21}, {12, -17}, {14, -11}, {0, -11}};

}  // namespace

Header::Header() noexcept : ParameterDisplay(CLSID_HeaderDisplay, {640, 75}) {}

void Header::Paint(HDC device, const RECT& bounds) {
    const Canvas canvas(device);
    canvas.Fill(bounds, kBand);
    canvas.Fill({bounds.left, bounds.bottom - kAccentHeight, bounds.right, bounds.bottom}, kAccent);

    const LONG middle = (bounds.top + bounds.bottom - kAccentHeight) / 2;
    std::vector<POINT> sign;
    for (const auto [x, y] : kValveSign) sign.push_back({bounds.left + kSignCentre + x, middle + y});
    canvas.Lines(sign, kTitle, 2);

    const LONG left = bounds.left + kTextLeft;
    canvas.Text({left, middle - 27, bounds.right, middle + 5}, Line(0), {.color = kTitle, .points = 15, .bold = true});
    canvas.Text({left, middle + 3, bounds.right, middle + 25}, Line(1), {.color = kSubtitle, .points = 9});
}

std::wstring Header::Line(size_t index) const {
    CFdtVariant text;
    if (index >= Parameters().size() || FAILED(text.ChangeType(VT_BSTR, Parameters()[index].value))) return {};
    return TextOf(text.bstrVal);
}
