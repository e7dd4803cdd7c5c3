#include "ui/frame/qvFDT_WtlTreePPFrameImpl.h"

#include "ui/FrameIds.h"

namespace {

// In pixels.
constexpr int kHeaderHeight = 75;
constexpr int kStatusBarHeight = 24;
constexpr int kExtraHeight = 25;  // over the dialog template's
constexpr int kPaneMargin = 2;
constexpr int kBelowPanes = 80;
constexpr int kTreeItemHeight = 20;

constexpr SIZE kButtonSize{75, 23};
constexpr int kButtonPitch = 91;
constexpr int kButtonsAboveBottom = 64;
constexpr int kButtonMargin = 7;
constexpr int kButtonRowSlack = 9;

}  // namespace

HRESULT CqvFDT_WtlTreePPFrameImpl::FinalConstruct() {
    SIZEL extent;
    RETURN_IF_FAILED(GetExtent(DVASPECT_CONTENT, &extent));
    const SIZE pixels = HimetricToPixels(extent);
    extent = PixelsToHimetric({pixels.cx, pixels.cy + kExtraHeight});
    return SetExtent(DVASPECT_CONTENT, &extent);
}

HWND CqvFDT_WtlTreePPFrameImpl::Item(int id) const noexcept {
    if (id == IDC_PAGE_CONTAINER) return m_pageSide.PageContainer();
    if (id == IDC_PAGE_TREE) return GetDlgItem(m_treeAndPage.Hwnd(), id);
    return Dialog::Item(id);
}

Handled CqvFDT_WtlTreePPFrameImpl::OnMessage(const Message& message) {
    switch (message.id) {
        case WM_INITDIALOG:
            CreatePanes();
            Layout();
            break;
        case WM_SIZE: Layout(); break;
        case WM_WINDOWPOSCHANGING:
            message.Data<WINDOWPOS>().cy = std::max(message.Data<WINDOWPOS>().cy, kStatusBarHeight);
            break;
    }
    return CqvFDT_TreePPFrameImpl::OnMessage(message);
}

void CqvFDT_WtlTreePPFrameImpl::CreatePanes() {
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);

    m_treeAndPage.Create(Hwnd());
    SetWindowPos(m_treeAndPage.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // first in the tab order
    const HWND tree = CreateSystemChild(
        WC_TREEVIEWW, m_treeAndPage.Hwnd(),
        WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
        WS_EX_CLIENTEDGE, IDC_PAGE_TREE);
    SendMessageW(tree, WM_SETFONT, SendMessageW(Hwnd(), WM_GETFONT, 0, 0), FALSE);
    TreeView_SetItemHeight(tree, std::max(kTreeItemHeight, TreeView_GetItemHeight(tree)));
    m_pageSide.Create(m_treeAndPage.Hwnd());
    m_treeAndPage.SetPanes(tree, m_pageSide.Hwnd());
}

void CqvFDT_WtlTreePPFrameImpl::Layout() const {
    const RECT area = ClientRect(Hwnd());
    const int width = area.right, height = area.bottom;
    Place(Item(IDC_HEADER), {0, 0, width, kHeaderHeight});
    Place(m_treeAndPage.Hwnd(), {kPaneMargin, kHeaderHeight + kPaneMargin, width - kPaneMargin, height - kBelowPanes});
    Place(Item(IDC_STATUS_BAR), {0, height - kStatusBarHeight, width, height});

    const auto buttons = Buttons().All();
    const int spare = width - kButtonPitch * static_cast<int>(buttons.size()) + kButtonRowSlack;
    const int top = height - kButtonsAboveBottom;
    for (int left = kButtonMargin + std::max(0, spare / 2); const HWND button : buttons) {
        PlaceOrHide(button, RectAt(left, top, kButtonSize.cx, kButtonSize.cy), top >= 0);
        InvalidateRect(button, nullptr, TRUE);
        left += kButtonPitch;
    }
}
