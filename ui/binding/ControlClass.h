#pragma once

#include <windows.h>

#include <string>

enum class ControlClass {
    Other,
    Static,
    Edit,
    RichEdit,
    ComboBox,
    ListBox,
    Button,
    ScrollBar,
    ListView,
    TreeView,
    Animation,
    Header,
    Tab,
    MonthCalendar,
    DateTimePicker,
    IpAddress,
    ComboBoxEx,
    UpDown,
    Progress,
    HotKey,
    TrackBar,
};

ControlClass GetControlClass(HWND window);

// Whether the window's style has every one of the bits.
bool HasStyle(HWND window, DWORD bits) noexcept;

bool IsCheckBox(HWND window);
// A button other than an automatic radio button or check box.
bool IsPushButton(HWND window);

// Gives a push button the look of the default button or takes it away; false when there is nothing to change.
bool SetDefaultLook(HWND button, bool isDefault);

// Leaves caret and selection alone when the text is already there.
void SetControlText(HWND window, const std::wstring& text);
