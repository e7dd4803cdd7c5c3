#include "tests/common/DialogUser.h"

#include <commctrl.h>

#include "tests/common/Testing.h"

std::wstring DialogUser::Marker(int id) const {
    const RECT item = PlaceOf(Item(id));
    for (const HWND sibling : ChildrenOf(GetParent(Item(id)))) {
        const RECT place = PlaceOf(sibling);
        if (GetDlgCtrlID(sibling) == 0 && PtInRect(&item, {place.left - Height(place), place.top + Height(place) / 2}))
            return WindowText(sibling);
    }
    return {};
}

bool DialogUser::IsEnabled(int id) const {
    const HWND item = Item(id);
    return IsWindowEnabled(item) && !(WindowClassName(item) == WC_EDITW && (WindowStyle(item) & ES_READONLY));
}

std::vector<std::wstring> DialogUser::Choices(int id) const {
    std::vector<std::wstring> choices;
    for (LRESULT index = 0; index < SendMessageW(Item(id), CB_GETCOUNT, 0, 0); ++index) {
        std::wstring& text = choices.emplace_back(SendMessageW(Item(id), CB_GETLBTEXTLEN, index, 0), L'\0');
        SendMessageW(Item(id), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    }
    return choices;
}

HWND DialogUser::Focus(int id) const {
    if (!IsShown(id) || !IsEnabled(id)) {
        ADD_FAILURE() << "item " << id << " is hidden or disabled";
        return nullptr;
    }
    SetFocus(Item(id));
    return Item(id);
}

void DialogUser::Type(int id, std::wstring_view text) const {
    const HWND field = Focus(id);
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (const wchar_t character : text.empty() ? L"\b" : text) SendMessageW(field, WM_CHAR, character, 0);
}

void DialogUser::Choose(int id, const std::wstring& text) const {
    const HWND box = Focus(id);
    const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_NE(index, CB_ERR) << "no choice " << ToAnsi(text);
    SendMessageW(box, CB_SETCURSEL, index, 0);
    for (const int code : {CBN_SELENDOK, CBN_SELCHANGE})
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(box));
}

void DialogUser::Click(int id) const {
    SendMessageW(Focus(id), BM_CLICK, 0, 0);
}
