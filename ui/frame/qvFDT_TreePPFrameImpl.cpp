#include "ui/frame/qvFDT_TreePPFrameImpl.h"

#include "platform/Scope.h"

void CqvFDT_TreePPFrameImpl::BuildPageList() {
    const SIZE largest = Pages().LargestSize();
    Pages().Activate(PageArea(), {0, 0, largest.cx, largest.cy});
}

void CqvFDT_TreePPFrameImpl::RefreshPageList() {
    if (!Selector() || m_switching) return;
    m_items.clear();
    TreeView_DeleteAllItems(Selector());

    std::vector<HTREEITEM> items;
    for (size_t index = 0; index < Pages().Count(); ++index)
        items.push_back(PageTree(Selector()).AddItem(TVI_ROOT, Pages().TitleOf(index), index));
    TreeView_SelectItem(Selector(), nullptr);  // a tree with the focus may have chosen by itself
    m_items = std::move(items);
    SelectPage(m_chosenPage);
}

void CqvFDT_TreePPFrameImpl::SelectPage(size_t index) {
    TreeView_SelectItem(Selector(), m_items.at(index));
}

void CqvFDT_TreePPFrameImpl::OnSelectionChanged(const NMTREEVIEWW& change) {
    const PageTree tree(Selector());
    tree.SetBold(change.itemOld.hItem, false);
    const auto page = tree.PageOf(tree.FirstPageFrom(change.itemNew.hItem));
    if (!page) return;
    if (m_items.at(*page) != change.itemNew.hItem) return SelectPage(*page);

    m_chosenPage = *page;
    const ScopedValue switching(m_switching, true);
    HideCurrentPage();
    if (!ShowPage(*page)) return;
    OnPageShown(Pages().SizeOf(*page));
    tree.SetBold(m_items.at(*page), true);
}

Handled CqvFDT_TreePPFrameImpl::OnMessage(const Message& message) {
    if (message.id != WM_NOTIFY || message.Data<NMHDR>().hwndFrom != Selector())
        return CqvFDT_BasePPFrameImpl::OnMessage(message);
    if (message.Data<NMHDR>().code == TVN_SELCHANGINGW) return m_switching;
    if (message.Data<NMHDR>().code == TVN_SELCHANGEDW && !m_items.empty())
        OnSelectionChanged(message.Data<NMTREEVIEWW>());
    return 0;
}

HRESULT CqvFDT_TreePPFrameImpl::DispatchNotification(ULONG id, const VARIANT& value) {
    if (id != AXN_UPDATE_TITLES)
        RETURN_IF_FAILED(CqvFDT_BasePPFrameImpl::DispatchNotification(id, value));
    else if (Mode().Is(AXDLG_OFFLINE) && IsRunning())
        RefreshPageList();
    return S_OK;
}
