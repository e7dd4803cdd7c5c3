#include "ui/frame/PageFrameHorSplitter.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "ui/FrameIds.h"

namespace {

constexpr int kEdges = 4;  // of the container, both sides together
constexpr int kBarWidth = 16;

}  // namespace

// The negative width of the bar makes up for the smallest size of the lower pane.
CPageFrameHorSplitter::CPageFrameHorSplitter() noexcept
    : Splitter({.bar = Horizontal, .barWidth = -4, .position = INT_MAX, .movable = false}) {}

void CPageFrameHorSplitter::SetPageSize(SIZE size) {
    m_across.page = size.cx;
    m_down.page = size.cy;
    Layout();
}

Handled CPageFrameHorSplitter::OnMessage(const Message& message) {
    if (message.id == WM_CREATE) CreateChildren();
    if (message.id != WM_HSCROLL && message.id != WM_VSCROLL) return Splitter::OnMessage(message);

    Axis& axis = message.id == WM_HSCROLL ? m_across : m_down;
    if (message.Sender() != axis.bar) return {};
    axis.Scroll(message.wParam);
    MovePages();
    return 0;
}

void CPageFrameHorSplitter::CreateChildren() {
    m_across.bar = CreateSystemChild(WC_SCROLLBARW, Hwnd(), SBS_HORZ | SBS_TOPALIGN);
    m_down.bar = CreateSystemChild(WC_SCROLLBARW, Hwnd(), SBS_VERT | SBS_LEFTALIGN);
    constexpr DWORD kPane = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const HWND upper = CreateSystemChild(WC_STATICW, Hwnd(), kPane, WS_EX_CONTROLPARENT);
    const HWND lower = CreateSystemChild(WC_STATICW, Hwnd(), kPane);
    m_container = CreateSystemChild(WC_STATICW, upper, kPane, WS_EX_CLIENTEDGE, IDC_PAGE_CONTAINER);
    SetPanes(upper, lower);
}

void CPageFrameHorSplitter::Layout() {
    Splitter::Layout();
    const RECT area = ClientRect(Hwnd());

    // Either bar takes room from the other direction, which may then need its own.
    const auto overflows = [](const Axis& axis, int room) { return room - kEdges < axis.page; };
    const bool tooWide = overflows(m_across, area.right);
    const bool needsDown = overflows(m_down, area.bottom - (tooWide ? kBarWidth : 0));
    const int width = area.right - (needsDown ? kBarWidth : 0);
    const bool needsAcross = overflows(m_across, width);
    const int height = area.bottom - (needsAcross ? kBarWidth : 0);

    const bool roomForBars = width >= kEdges && height >= kEdges;
    Place(m_container, {0, 0, width, height});
    PlaceOrHide(m_across.bar, RectAt(0, height, width, kBarWidth), needsAcross && roomForBars);
    PlaceOrHide(m_down.bar, RectAt(width, 0, kBarWidth, height), needsDown && roomForBars);

    const RECT view = ClientRect(m_container);
    m_across.Fit(view.right);
    m_down.Fit(view.bottom);
    MovePages();
}

void CPageFrameHorSplitter::MovePages() const {
    for (const HWND page : ChildrenOf(m_container))
        SetWindowPos(page, nullptr, -m_across.position, -m_down.position, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPageFrameHorSplitter::Axis::Fit(int newView) noexcept {
    view = newView;
    position = std::min(position, std::max(0, page - view));
    const SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                           page,         static_cast<UINT>(view + 1),    position};
    SetScrollInfo(bar, SB_CTL, &range, TRUE);
}

void CPageFrameHorSplitter::Axis::Scroll(WPARAM request) noexcept {
    const int stride = view - kEdges;
    int wanted = position;
    switch (LOWORD(request)) {
        case SB_LINEUP: wanted -= 1; break;
        case SB_LINEDOWN: wanted += 1; break;
        case SB_PAGEUP: wanted -= stride; break;
        case SB_PAGEDOWN: wanted += stride; break;
        case SB_THUMBTRACK: wanted = HIWORD(request); break;
    }
    position = std::max(0, std::min(wanted, page - stride));
    SetScrollPos(bar, SB_CTL, position, TRUE);
}
