#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A tree control whose items stand for pages. A backslash in a title puts the page below a group.
class PageTree {
public:
    explicit PageTree(HWND tree) noexcept : m_tree(tree) {}

    HTREEITEM AddItem(HTREEITEM parent, std::wstring_view title, size_t page) const;

    // Nothing for a mere group.
    std::optional<size_t> PageOf(HTREEITEM item) const noexcept;
    // The item itself when it is a page, or else the first page down its first children; null when there is none.
    HTREEITEM FirstPageFrom(HTREEITEM item) const noexcept;
    void SetBold(HTREEITEM item, bool bold) const noexcept;

private:
    std::vector<HTREEITEM> ChildrenNamed(HTREEITEM parent, std::wstring_view name) const;
    HTREEITEM Insert(HTREEITEM parent, std::wstring text, LPARAM data) const;

    HWND m_tree;
};
