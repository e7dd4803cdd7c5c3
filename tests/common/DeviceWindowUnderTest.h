#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/DeviceWindow.h"
#include "tests/common/DtmUnderTest.h"

// A user at the window of a page frame. An id names an item of the page in front, or else one of the frame.
// Acting on an item that is missing, hidden or disabled fails the test.
class FrameUser {
public:
    explicit FrameUser(HWND frame = nullptr) noexcept : m_frame(frame) {}

    std::vector<std::wstring> PageTitles() const;
    std::wstring ChosenPage() const;
    void ChoosePage(const std::wstring& title) const;
    HWND Tree() const;
    // Null when no page is shown.
    HWND Page() const;

    HWND Item(int id) const;
    std::wstring Text(int id) const { return WindowText(Item(id)); }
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
    // Through the thread's message queue, to the window with the focus: for suites named ...Alone.
    static void Press(BYTE key, BYTE modifier = 0);

protected:
    HWND m_frame;

private:
    HWND Focus(int id) const;
};

// The registered DTM with its "Device" window. Set the simulated positioner up first, then Open.
class DeviceWindowUnderTest : public FrameUser {
public:
    DtmUnderTest dtm;
    std::optional<DeviceWindow> window;

    // Goes online if need be, opens the window (which takes over 3 s), and forgets the traffic up to here.
    void Open(const std::wstring& page = {});
    // The button that the user chooses in every question from now on, such as L"buttonYes".
    void Answer(std::wstring button) const;
    // Pumps messages until a requested close has happened.
    bool Closes() const {
        return Eventually([this] { return !window->IsOpen(); });
    }
    // Lets a close that may have been requested take its course first.
    bool StaysOpen() const;
};
