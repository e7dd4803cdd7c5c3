#include "ui/frame/PageTree.h"

#include "platform/Error.h"

namespace {

constexpr LPARAM kGroup = -1;
constexpr int kLongestName = 1000;

}  // namespace

HTREEITEM PageTree::AddItem(HTREEITEM parent, std::wstring_view title, size_t page) const {
    const size_t backslash = title.find(L'\\');
    const std::wstring name(title.substr(0, backslash));
    const auto namesakes = ChildrenNamed(parent, name);
    if (backslash != title.npos) {
        const HTREEITEM group = namesakes.empty() ? Insert(parent, name, kGroup) : namesakes.front();
        return AddItem(group, title.substr(backslash + 1), page);
    }

    // A page may become the page of the group with its name, but it never takes another page's item.
    for (const HTREEITEM namesake : namesakes) {
        if (PageOf(namesake)) continue;
        TVITEMW item{.mask = TVIF_PARAM, .hItem = namesake, .lParam = static_cast<LPARAM>(page)};
        TreeView_SetItem(m_tree, &item);
        return namesake;
    }
    return Insert(parent, name, page);
}

std::optional<size_t> PageTree::PageOf(HTREEITEM item) const noexcept {
    TVITEMW data{.mask = TVIF_PARAM, .hItem = item};
    if (!item || !TreeView_GetItem(m_tree, &data) || data.lParam == kGroup) return {};
    return data.lParam;
}

HTREEITEM PageTree::FirstPageFrom(HTREEITEM item) const noexcept {
    while (item && !PageOf(item)) item = TreeView_GetChild(m_tree, item);
    return item;
}

void PageTree::SetBold(HTREEITEM item, bool bold) const noexcept {
    TVITEMW change{.mask = TVIF_STATE, .hItem = item, .state = bold ? UINT{TVIS_BOLD} : 0, .stateMask = TVIS_BOLD};
    if (item) TreeView_SetItem(m_tree, &change);
}

std::vector<HTREEITEM> PageTree::ChildrenNamed(HTREEITEM parent, std::wstring_view name) const {
    std::vector<HTREEITEM> found;
    HTREEITEM child = parent == TVI_ROOT ? TreeView_GetRoot(m_tree) : TreeView_GetChild(m_tree, parent);
    for (; child; child = TreeView_GetNextSibling(m_tree, child)) {
        wchar_t text[kLongestName + 1];
        TVITEMW item{.mask = TVIF_TEXT, .hItem = child, .pszText = text, .cchTextMax = std::size(text)};
        if (TreeView_GetItem(m_tree, &item) && item.pszText == name) found.push_back(child);
    }
    return found;
}

HTREEITEM PageTree::Insert(HTREEITEM parent, std::wstring text, LPARAM data) const {
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = TVI_LAST};
    insertion.item = {.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE,
                      .state = TVIS_EXPANDED,
                      .stateMask = TVIS_EXPANDED,
                      .pszText = text.data(),
                      .lParam = data};
    const HTREEITEM item = TreeView_InsertItem(m_tree, &insertion);
    if (!item) Throw(E_FAIL);
    return item;
}
