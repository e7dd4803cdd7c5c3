#pragma once

#include "ui/frame/qvFDT_BasePPFrameImpl.h"

// A page frame whose dialog has a tab control, IDC_PAGE_CONTAINER, as both selector and page area. Where a tree frame
// scrolls its pages, this one grows to fit the largest.
class TabPPFrame : public CqvFDT_BasePPFrameImpl {
public:
    using CqvFDT_BasePPFrameImpl::GetExtent;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* extent) noexcept override;

    HWND Item(int id) const noexcept override;

protected:
    using CqvFDT_BasePPFrameImpl::CqvFDT_BasePPFrameImpl;

    Handled OnMessage(const Message& message) override;

private:
    void BuildPageList() override;
    void RefreshPageList() override;
    void SelectPage(size_t index) override;
    void LeavePage(bool backwards) override;

    void ListTitles();
    void GrowTo(SIZE page);

    size_t m_chosenPage = 0;
};
