#include "tests/common/DeviceWindowUnderTest.h"

#include <commctrl.h>

namespace {

constexpr int kTree = 3009;
constexpr int kPageContainer = 0xFFF4;
constexpr int kLongestText = 256;

// Depth first through the visible windows. A page may use an id of the frame, so a class may be asked for too.
HWND Descendant(HWND parent, int id, std::wstring_view className = {}) {
    const auto children = ChildrenOf(parent);
    for (const HWND child : children)
        if (GetDlgCtrlID(child) == id && (className.empty() || WindowClassName(child) == className)) return child;
    for (const HWND child : children)
        if (const HWND found = WindowStyle(child) & WS_VISIBLE ? Descendant(child, id, className) : nullptr)
            return found;
    return nullptr;
}

std::wstring TextOf(HWND tree, HTREEITEM item) {
    wchar_t text[kLongestText] = L"";
    TVITEMW query{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = kLongestText};
    if (item) TreeView_GetItem(tree, &query);
    return text;
}

std::vector<HTREEITEM> ItemsOf(HWND tree) {
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item))
        items.push_back(item);
    return items;
}

}  // namespace

std::vector<std::wstring> FrameUser::PageTitles() const {
    std::vector<std::wstring> titles;
    for (const HTREEITEM item : ItemsOf(Tree())) titles.push_back(TextOf(Tree(), item));
    return titles;
}

std::wstring FrameUser::ChosenPage() const {
    return TextOf(Tree(), TreeView_GetSelection(Tree()));
}

void FrameUser::ChoosePage(const std::wstring& title) const {
    const HWND tree = Tree();
    SetFocus(tree);
    for (const HTREEITEM item : ItemsOf(tree))
        if (TextOf(tree, item) == title) return static_cast<void>(TreeView_SelectItem(tree, item));
    ADD_FAILURE() << "no page " << ToAnsi(title);
}

HWND FrameUser::Tree() const {
    return Descendant(m_frame, kTree, WC_TREEVIEWW);
}

HWND FrameUser::Page() const {
    for (const HWND page : ChildrenOf(Descendant(m_frame, kPageContainer)))
        if (WindowStyle(page) & WS_VISIBLE) return page;
    return nullptr;
}

HWND FrameUser::Item(int id) const {
    const HWND page = Page();
    const HWND item = page && GetDlgItem(page, id) ? GetDlgItem(page, id) : Descendant(m_frame, id);
    EXPECT_TRUE(item) << "no item " << id;
    return item;
}

// What is waiting is handled before the key, and the key with what it posts before the modifier is let go.
void FrameUser::Press(BYTE key, BYTE modifier) {
    DispatchWaitingMessages();
    BYTE keys[256] = {};
    if (modifier) keys[modifier] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
    DispatchWaitingMessages();
    keys[modifier] = 0;
    SetKeyboardState(keys);
}

void DeviceWindowUnderTest::Open(const std::wstring& page) {
    if (dtm.State() < dsCONFIGURED) dtm.SetUpNew();
    if (dtm.State() != dsONLINE) dtm.Connect();
    window.emplace(dtm);
    m_frame = window->ControlWindow();
    if (!page.empty()) ChoosePage(page);
    dtm.TakeTraffic();
}

void DeviceWindowUnderTest::Answer(std::wstring button) const {
    dtm.frame->answerUser = [button = std::move(button)](const UserMessage&) { return button; };
}

bool DeviceWindowUnderTest::StaysOpen() const {
    DispatchWaitingMessages();
    return window->IsOpen();
}
