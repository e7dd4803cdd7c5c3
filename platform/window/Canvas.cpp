#include "platform/window/Canvas.h"

namespace {

constexpr int kPointsPerInch = 72;

// A new pen, brush or font, selected for the length of a scope.
class Selected {
public:
    Selected(HDC device, HGDIOBJ object) noexcept
        : m_device(device), m_object(object), m_previous(SelectObject(device, object)) {}
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() { SelectObject(m_device, m_previous); }

private:
    HDC m_device;
    Owned<HGDIOBJ, DeleteObject> m_object;
    HGDIOBJ m_previous;
};

Selected SelectFont(HDC device, const Canvas::TextStyle& style) noexcept {
    return {device,
            CreatePointFont(device, style.points, style.bold ? FW_BOLD : FW_NORMAL, L"MS Shell Dlg 2").release()};
}

HBRUSH Brush(HDC device, COLORREF color) noexcept {
    SetDCBrushColor(device, color);
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

}  // namespace

Owned<HFONT, DeleteObject> CreatePointFont(HDC device, int points, int weight, const wchar_t* face) noexcept {
    const int height = -MulDiv(points, GetDeviceCaps(device, LOGPIXELSY), kPointsPerInch);
    return Owned<HFONT, DeleteObject>(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                  DEFAULT_PITCH, face));
}

Canvas::Canvas(HDC device) noexcept : m_device(device), m_savedState(SaveDC(device)) {
    SetBkMode(device, TRANSPARENT);
}

Canvas::~Canvas() {
    RestoreDC(m_device, m_savedState);
}

void Canvas::Fill(const RECT& area, COLORREF color) const noexcept {
    FillRect(m_device, &area, Brush(m_device, color));
}

void Canvas::Frame(const RECT& area, COLORREF color) const noexcept {
    FrameRect(m_device, &area, Brush(m_device, color));
}

void Canvas::Line(POINT from, POINT to, COLORREF color, int width) const noexcept {
    const POINT ends[] = {from, to};
    Lines(ends, color, width);
}

void Canvas::Lines(std::span<const POINT> points, COLORREF color, int width) const noexcept {
    const Selected pen(m_device, CreatePen(PS_SOLID, width, color));
    Polyline(m_device, points.data(), static_cast<int>(points.size()));
}

void Canvas::Disc(const RECT& area, COLORREF fill, COLORREF outline) const noexcept {
    const Selected pen(m_device, CreatePen(PS_SOLID, 1, outline));
    const Selected brush(m_device, CreateSolidBrush(fill));
    Ellipse(m_device, area.left, area.top, area.right, area.bottom);
}

void Canvas::Text(const RECT& area, std::wstring_view text, const TextStyle& style) const noexcept {
    const Selected font = SelectFont(m_device, style);
    SetTextColor(m_device, style.color);
    RECT box = area;
    DrawTextW(m_device, text.data(), static_cast<int>(text.size()), &box,
              style.align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

SIZE Canvas::Measure(std::wstring_view text, const TextStyle& style) const noexcept {
    const Selected font = SelectFont(m_device, style);
    SIZE size{};
    GetTextExtentPoint32W(m_device, text.data(), static_cast<int>(text.size()), &size);
    return size;
}
