#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "platform/Handle.h"

Owned<HFONT, DeleteObject> CreatePointFont(HDC device, int points, int weight, const wchar_t* face) noexcept;

// Draws on a device context, and leaves it as it was. Text is transparent, in the font of our dialogs.
class Canvas {
public:
    struct TextStyle {
        COLORREF color = GetSysColor(COLOR_BTNTEXT);
        UINT align = DT_LEFT;  // DT_LEFT, DT_CENTER or DT_RIGHT
        int points = 8;
        bool bold = false;
    };

    explicit Canvas(HDC device) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    void Fill(const RECT& area, COLORREF color) const noexcept;
    void Frame(const RECT& area, COLORREF color) const noexcept;
    void Line(POINT from, POINT to, COLORREF color, int width = 1) const noexcept;
    void Lines(std::span<const POINT> points, COLORREF color, int width = 1) const noexcept;
    void Disc(const RECT& area, COLORREF fill, COLORREF outline) const noexcept;
    // One line, centred vertically, and shortened with an ellipsis when it does not fit.
    void Text(const RECT& area, std::wstring_view text, const TextStyle& style) const noexcept;
    SIZE Measure(std::wstring_view text, const TextStyle& style) const noexcept;

private:
    HDC m_device;
    int m_savedState;
};
