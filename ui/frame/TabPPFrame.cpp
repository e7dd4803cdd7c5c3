#include "ui/frame/TabPPFrame.h"

#include <commctrl.h>

#include "ui/FrameIds.h"

namespace {

// In pixels.
constexpr SIZE kAroundPage{20, 124};
constexpr int kAroundFrame = 20;

void Resize(HWND window, SIZE size) noexcept {
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Asked before there are pages, so it measures pages of its own.
STDMETHODIMP TabPPFrame::GetExtent(DWORD aspect, SIZEL* extent) noexcept try {
    RETURN_IF_FAILED(CqvFDT_BasePPFrameImpl::GetExtent(aspect, extent));
    PageSet samples;
    samples.Create(PropertyMap(), nullptr, ControllingUnknown());
    const SIZE largest = samples.LargestSize();
    *extent = PixelsToHimetric({largest.cx + kAroundPage.cx, largest.cy + kAroundPage.cy});
    return SetExtent(aspect, extent);
}
CATCH_AS_HRESULT

HWND TabPPFrame::Item(int id) const noexcept {
    return Dialog::Item(id == IDC_PAGE_TREE ? IDC_PAGE_CONTAINER : id);
}

void TabPPFrame::BuildPageList() {
    ListTitles();
    GrowTo(Pages().LargestSize());
    RECT place = ClientRect(PageArea());
    TabCtrl_AdjustRect(PageArea(), FALSE, &place);
    Pages().Activate(PageArea(), place);
}

void TabPPFrame::RefreshPageList() {
    ListTitles();
    SelectPage(m_chosenPage);
}

void TabPPFrame::ListTitles() {
    TabCtrl_DeleteAllItems(Selector());
    for (size_t index = 0; index < Pages().Count(); ++index) {
        std::wstring title = Pages().TitleOf(index);
        const TCITEMW tab{.mask = TCIF_TEXT, .pszText = title.data()};
        TabCtrl_InsertItem(Selector(), index, &tab);
    }
}

void TabPPFrame::GrowTo(SIZE page) {
    const auto buttons = Buttons().All();
    RECT tabs{0, 0, page.cx, page.cy};
    TabCtrl_AdjustRect(PageArea(), TRUE, &tabs);
    const LONG rowWidth = buttons.empty() ? 0 : PlaceOf(buttons.back()).right - PlaceOf(buttons.front()).left;
    const SIZE wanted{std::max(Width(tabs), rowWidth), Height(tabs)};
    const SIZE growth{wanted.cx - Width(PlaceOf(PageArea())), wanted.cy - Height(PlaceOf(PageArea()))};

    Resize(PageArea(), wanted);
    for (const HWND button : buttons) {
        RECT place = PlaceOf(button);
        OffsetRect(&place, growth.cx, growth.cy);
        Place(button, place);
    }
    const SIZE frame{Width(PlaceOf(Hwnd())) + growth.cx,
                     Height(PlaceOf(Hwnd())) + growth.cy + GetSystemMetrics(SM_CYCAPTION)};
    Resize(Hwnd(), frame);
    Resize(GetParent(Hwnd()), {frame.cx + kAroundFrame, frame.cy + kAroundFrame});
}

// A page that does not start leaves the previous one in front.
void TabPPFrame::SelectPage(size_t index) {
    if (ShowPage(index)) m_chosenPage = index;
    TabCtrl_SetCurSel(Selector(), m_chosenPage);
    SetDefaultButton(true);
    CheckCyclicUpdate();
}

Handled TabPPFrame::OnMessage(const Message& message) {
    if (message.id != WM_NOTIFY || message.Data<NMHDR>().hwndFrom != Selector())
        return CqvFDT_BasePPFrameImpl::OnMessage(message);
    switch (message.Data<NMHDR>().code) {
        case TCN_SELCHANGING:
            SendMessageW(Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Selector()), TRUE);
            return GetFocus() != Selector();  // a page that keeps the focus stays
        case TCN_SELCHANGE: SelectPage(TabCtrl_GetCurSel(Selector())); return 0;
        default: return {};
    }
}

void TabPPFrame::LeavePage(bool backwards) {
    if (!IsKeyDown(VK_CONTROL)) return CqvFDT_BasePPFrameImpl::LeavePage(backwards);
    const size_t next = backwards ? m_chosenPage - 1 : m_chosenPage + 1;
    if (next < Pages().Count()) TabCtrl_SetCurFocus(Selector(), next);
}
