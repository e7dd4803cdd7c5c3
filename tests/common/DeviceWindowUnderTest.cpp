#include "tests/common/DeviceWindowUnderTest.h"

#include <commctrl.h>

namespace {

constexpr int kTree = 3009;
constexpr int kPageContainer = 0xFFF4;
constexpr int kLongestText = 256;
constexpr DWORD kSettleMs = 100;

HWND Descendant(HWND parent, int id) {
    if (const HWND child = GetDlgItem(parent, id)) return child;
    for (const HWND child : ChildrenOf(parent))
        if (const HWND found = WindowStyle(child) & WS_VISIBLE ? Descendant(child, id) : nullptr) return found;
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
    return Descendant(m_frame, kTree);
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

bool FrameUser::IsEnabled(int id) const {
    const HWND item = Item(id);
    return IsWindowEnabled(item) && !(WindowClassName(item) == WC_EDITW && (WindowStyle(item) & ES_READONLY));
}

std::vector<std::wstring> FrameUser::Choices(int id) const {
    std::vector<std::wstring> choices;
    for (LRESULT index = 0; index < SendMessageW(Item(id), CB_GETCOUNT, 0, 0); ++index) {
        std::wstring& text = choices.emplace_back(SendMessageW(Item(id), CB_GETLBTEXTLEN, index, 0), L'\0');
        SendMessageW(Item(id), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    }
    return choices;
}

HWND FrameUser::Focus(int id) const {
    if (!IsShown(id) || !IsEnabled(id)) {
        ADD_FAILURE() << "item " << id << " is hidden or disabled";
        return nullptr;
    }
    SetFocus(Item(id));
    return Item(id);
}

void FrameUser::Type(int id, std::wstring_view text) const {
    const HWND field = Focus(id);
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (const wchar_t character : text.empty() ? L"\b" : text) SendMessageW(field, WM_CHAR, character, 0);
}

void FrameUser::Choose(int id, const std::wstring& text) const {
    const HWND box = Focus(id);
    const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_NE(index, CB_ERR) << "no choice " << ToAnsi(text);
    SendMessageW(box, CB_SETCURSEL, index, 0);
    for (const int code : {CBN_SELENDOK, CBN_SELCHANGE})
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(box));
}

void FrameUser::Click(int id) const {
    SendMessageW(Focus(id), BM_CLICK, 0, 0);
}

void FrameUser::Press(BYTE key, BYTE modifier) {
    PauseWithMessagePump(kSettleMs);
    BYTE keys[256] = {};
    if (modifier) keys[modifier] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
    PauseWithMessagePump(kSettleMs);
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
    PauseWithMessagePump(kSettleMs);
    return window->IsOpen();
}
