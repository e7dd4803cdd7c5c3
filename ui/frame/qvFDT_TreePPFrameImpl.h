#pragma once

#include "ui/frame/PageTree.h"
#include "ui/frame/qvFDT_BasePPFrameImpl.h"

// A page frame whose selector is a tree control.
class CqvFDT_TreePPFrameImpl : public CqvFDT_BasePPFrameImpl {
protected:
    using CqvFDT_BasePPFrameImpl::CqvFDT_BasePPFrameImpl;

    virtual void OnPageShown(SIZE size) = 0;

    Handled OnMessage(const Message& message) override;

private:
    void BuildPageList() override;
    void RefreshPageList() override;
    void SelectPage(size_t index) override;
    HRESULT DispatchNotification(ULONG id, const VARIANT& value) override;

    void OnSelectionChanged(const NMTREEVIEWW& change);

    std::vector<HTREEITEM> m_items;  // of the pages; empty while the tree is being filled
    size_t m_chosenPage = 0;
    bool m_switching = false;  // a page that starts late pumps messages; the tree stays as it is meanwhile
};
