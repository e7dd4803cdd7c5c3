#pragma once

#include <string>
#include <vector>

#include "platform/window/ControlSite.h"

// A user at a dialog. Acting on an item that is missing, hidden or disabled fails the test.
class DialogUser {
public:
    virtual HWND Item(int id) const = 0;
    std::wstring Text(int id) const { return WindowText(Item(id)); }
    // The sign right of the item; empty when there is none.
    std::wstring Marker(int id) const;
    bool IsShown(int id) const { return IsWindowVisible(Item(id)); }
    // Enabled, and not read-only.
    bool IsEnabled(int id) const;
    bool IsChecked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // The items of a combo box.
    std::vector<std::wstring> Choices(int id) const;
    template <class Interface>
    ComPtr<Interface> Hosted(int id) const {
        return Query<Interface>(ControlSite::ControlIn(Item(id)));
    }

    // Replaces the content of a field, key by key, and leaves the focus in it.
    void Type(int id, std::wstring_view text) const;
    // Picks an item of a combo box.
    void Choose(int id, const std::wstring& text) const;
    // Returns when the button's handler has.
    void Click(int id) const;

protected:
    ~DialogUser() = default;

private:
    HWND Focus(int id) const;
};
