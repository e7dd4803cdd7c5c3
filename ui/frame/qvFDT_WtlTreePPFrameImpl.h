#pragma once

#include "ui/frame/DottedVertSplitter.h"
#include "ui/frame/PageFrameHorSplitter.h"
#include "ui/frame/qvFDT_TreePPFrameImpl.h"

// The layout of a tree frame. From the top: the header, the tree beside the scrolling page, the buttons, and the status
// bar. It fills whatever room the frame application gives it.
class CqvFDT_WtlTreePPFrameImpl : public CqvFDT_TreePPFrameImpl {
public:
    HWND Item(int id) const noexcept override;

protected:
    using CqvFDT_TreePPFrameImpl::CqvFDT_TreePPFrameImpl;

    HRESULT FinalConstruct() override;

private:
    Handled OnMessage(const Message& message) override;
    void OnPageShown(SIZE size) override { m_pageSide.SetPageSize(size); }

    void CreatePanes();
    void Layout() const;

    CDottedVertSplitter m_treeAndPage;
    CPageFrameHorSplitter m_pageSide;
};
