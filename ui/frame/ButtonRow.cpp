#include "ui/frame/ButtonRow.h"

#include "ui/ControlIds.h"

namespace {

constexpr int kButtonIds[] = {IDOK, IDCANCEL, IDC_APPLY, IDHELP};

DWORD KindOf(HWND button) noexcept {
    return WindowStyle(button) & BS_TYPEMASK;
}

}  // namespace

HWND ButtonRow::OfType(long type) const {
    if (type < 0 || type >= std::ssize(kButtonIds)) Throw(E_INVALIDARG);
    return m_dialog.Item(kButtonIds[type]);
}

std::vector<HWND> ButtonRow::All() const {
    std::vector<HWND> buttons;
    for (const int id : kButtonIds)
        if (const HWND button = m_dialog.Item(id)) buttons.push_back(button);
    return buttons;
}

// By the button's own style: the frame application may have hidden the whole control.
bool ButtonRow::IsUsable(int id) const noexcept {
    const HWND button = m_dialog.Item(id);
    return button && (WindowStyle(button) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

std::vector<HWND> ButtonRow::Usable() const {
    auto buttons = All();
    std::erase_if(buttons, [this](HWND button) { return !IsUsable(GetDlgCtrlID(button)); });
    return buttons;
}

HWND ButtonRow::FirstUsable() const {
    const auto buttons = Usable();
    return buttons.empty() ? nullptr : buttons.front();
}

HWND ButtonRow::LastUsable() const {
    const auto buttons = Usable();
    return buttons.empty() ? nullptr : buttons.back();
}

HWND ButtonRow::Default() const {
    const auto buttons = Usable();
    auto found = std::ranges::find(buttons, GetFocus());
    if (found == buttons.end()) found = std::ranges::find(buttons, DWORD{BS_DEFPUSHBUTTON}, KindOf);
    return found == buttons.end() ? nullptr : *found;
}

void ButtonRow::SetDefault(HWND button) const {
    for (const HWND each : Usable())
        if (KindOf(each) != BS_OWNERDRAW)
            SendMessageW(each, BM_SETSTYLE, each == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}
