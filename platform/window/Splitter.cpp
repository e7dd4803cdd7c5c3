#include "platform/window/Splitter.h"

#include <windowsx.h>

#include <algorithm>

namespace {

constexpr int kSmallestPane = 4;

}  // namespace

void Splitter::Create(HWND parent) {
    CreatePlain(parent, {}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                WS_EX_CONTROLPARENT);
}

void Splitter::SetPanes(HWND first, HWND second) {
    m_first = first;
    m_second = second;
    Layout();
}

void Splitter::SetPosition(int position) {
    m_settings.position = position;
    Layout();
}

void Splitter::Layout() {
    if (m_first) Place(m_first, Band(0, Position()));
    if (m_second) Place(m_second, Band(Position() + std::max(m_settings.barWidth, 0), Extent()));
}

int Splitter::Extent() const noexcept {
    const RECT area = ClientRect(Hwnd());
    return Along({area.right, area.bottom});
}

int Splitter::Limited(int position) const noexcept {
    return std::max(kSmallestPane, std::min(position, Extent() - m_settings.barWidth - kSmallestPane));
}

RECT Splitter::Band(int from, int to) const noexcept {
    const RECT area = ClientRect(Hwnd());
    return m_settings.bar == Vertical ? RECT{from, 0, to, area.bottom} : RECT{0, from, area.right, to};
}

int Splitter::Along(POINT point) const noexcept {
    return m_settings.bar == Vertical ? point.x : point.y;
}

bool Splitter::IsOnBar(POINT point) const noexcept {
    const RECT bar = Band(Position(), Position() + m_settings.barWidth);
    return m_settings.movable && PtInRect(&bar, point);
}

Handled Splitter::OnMessage(const Message& message) {
    switch (message.id) {
        case WM_SIZE:
            if (message.wParam != SIZE_MINIMIZED) Layout();
            return 0;
        case WM_SETFOCUS:
            if (m_first) SetFocus(m_first);
            return 0;
        case WM_NOTIFY:
        case WM_COMMAND: return SendMessageW(GetParent(Hwnd()), message.id, message.wParam, message.lParam);
        case WM_SETCURSOR: {
            POINT cursor;
            if (!GetCursorPos(&cursor) || !ScreenToClient(Hwnd(), &cursor) || !IsOnBar(cursor)) return {};
            SetCursor(LoadCursorW(nullptr, m_settings.bar == Vertical ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
        default: return OnMouse(message);
    }
}

Handled Splitter::OnMouse(const Message& message) {
    const POINT cursor{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    if (message.id == WM_LBUTTONDOWN && !m_drag && IsOnBar(cursor)) {
        SetCapture(Hwnd());
        m_drag = Drag{Along(cursor) - Position(), Position()};
        ToggleOutline();
    } else if (message.id == WM_MOUSEMOVE && m_drag) {
        ToggleOutline();
        m_drag->position = Limited(Along(cursor) - m_drag->grip);
        ToggleOutline();
    } else if (message.id == WM_LBUTTONUP && m_drag) {
        const int position = m_drag->position;
        ReleaseCapture();
        SetPosition(position);
    } else if (message.id == WM_CAPTURECHANGED && m_drag) {
        ToggleOutline();
        m_drag.reset();
    } else {
        return {};
    }
    return 0;
}

void Splitter::ToggleOutline() const noexcept {
    const HDC overPanes = GetDCEx(Hwnd(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    const RECT outline = Band(m_drag->position, m_drag->position + m_settings.barWidth);
    InvertRect(overPanes, &outline);
    ReleaseDC(Hwnd(), overPanes);
}
