#include "ui/frame/DottedVertSplitter.h"

#include <commctrl.h>

#include <cstdlib>

namespace {

constexpr int kDotSize = 3;
constexpr int kDotPitch = 6;
constexpr int kBareHeight = 55;  // of the bar's lower end, which never has dots

}  // namespace

Handled CDottedVertSplitter::OnMessage(const Message& message) {
    if (message.id == WM_CREATE)
        for (HWND& dot : m_dots) dot = CreateSystemChild(WC_STATICW, Hwnd(), 0, WS_EX_STATICEDGE);
    return Splitter::OnMessage(message);
}

void CDottedVertSplitter::Layout() {
    Splitter::Layout();
    const int room = ClientRect(Hwnd()).bottom - kBareHeight;
    const int centre = (room - kDotSize) / 2;
    for (int offset = -kDotPitch * static_cast<int>(m_dots.size() / 2); const HWND dot : m_dots) {
        const bool fits = room >= 2 * std::abs(offset) + kDotSize;
        PlaceOrHide(dot, RectAt(Position() + 1, centre + offset, kDotSize, kDotSize), fits);
        offset += kDotPitch;
    }
}
