#include "ui/binding/ControlClass.h"

#include "platform/Text.h"
#include "platform/window/Window.h"

ControlClass GetControlClass(HWND window) {
    using enum ControlClass;
    static constexpr std::pair<const wchar_t*, ControlClass> kClasses[] = {
        {L"Static", Static},
        {L"Edit", Edit},
        {L"RichEdit", RichEdit},
        {L"ComboBox", ComboBox},
        {L"ListBox", ListBox},
        {L"Button", Button},
        {L"ScrollBar", ScrollBar},
        {L"SysListView32", ListView},
        {L"SysTreeView32", TreeView},
        {L"SysAnimate32", Animation},
        {L"SysHeader32", Header},
        {L"SysTabControl32", Tab},
        {L"SysMonthCal32", MonthCalendar},
        {L"SysDateTimePick32", DateTimePicker},
        {L"SysIPAddress32", IpAddress},
        {L"ComboBoxEx32", ComboBoxEx},
        {L"msctls_updown32", UpDown},
        {L"msctls_progress32", Progress},
        {L"msctls_hotkey32", HotKey},
        {L"msctls_trackbar32", TrackBar},
    };
    const std::wstring className = WindowClassName(window);
    for (const auto& [name, controlClass] : kClasses)
        if (EqualsIgnoringCase(name, className)) return controlClass;
    return Other;
}

bool HasStyle(HWND window, DWORD bits) noexcept {
    return (WindowStyle(window) & bits) == bits;
}

bool IsCheckBox(HWND window) {
    return GetControlClass(window) == ControlClass::Button && HasStyle(window, BS_CHECKBOX);
}

bool IsPushButton(HWND window) {
    return GetControlClass(window) == ControlClass::Button && !HasStyle(window, BS_AUTORADIOBUTTON) &&
           !HasStyle(window, BS_AUTOCHECKBOX);
}

bool SetDefaultLook(HWND button, bool isDefault) {
    // A button's type is a number, not a set of bits: every other type would turn into a different one.
    const DWORD from = isDefault ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, to = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (GetControlClass(button) != ControlClass::Button || (WindowStyle(button) & BS_TYPEMASK) != from) return false;
    ModifyStyle(button, from, to);
    InvalidateRect(button, nullptr, TRUE);
    return true;
}

void SetControlText(HWND window, const std::wstring& text) {
    if (window && WindowText(window) != text) SetWindowTextW(window, text.c_str());
}
