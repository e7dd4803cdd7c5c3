#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/DeviceWindow.h"
#include "tests/common/DialogUser.h"
#include "tests/common/DtmUnderTest.h"

// A user at the window of a page frame. An id names an item of the page in front, or else one of the frame.
class FrameUser : public DialogUser {
public:
    explicit FrameUser(HWND frame = nullptr) noexcept : m_frame(frame) {}

    std::vector<std::wstring> PageTitles() const;
    std::wstring ChosenPage() const;
    void ChoosePage(const std::wstring& title) const;
    HWND Tree() const;
    // Null when no page is shown.
    HWND Page() const;

    HWND Item(int id) const override;

    // Through the thread's message queue, to the window with the focus: for suites named ...Alone.
    static void Press(BYTE key, BYTE modifier = 0);

protected:
    HWND m_frame;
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
