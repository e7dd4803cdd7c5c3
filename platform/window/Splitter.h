#pragma once

#include <optional>

#include "platform/window/Window.h"

// A child window divided into two panes by a bar. The first pane keeps its size when the window is resized. The user
// drags the bar as an outline. Notifications of the panes go on to the parent.
class Splitter : public Window {
public:
    enum Bar { Vertical, Horizontal };

    struct Settings {
        Bar bar;
        int barWidth;
        int position = 0;
        bool movable = true;
    };

    explicit Splitter(const Settings& settings) noexcept : m_settings(settings) {}

    void Create(HWND parent);
    // Both must be children of this window.
    void SetPanes(HWND first, HWND second);

    // Where the bar begins: the wanted position, as far as the window's size allows it.
    int Position() const noexcept { return Limited(m_settings.position); }
    void SetPosition(int position);

protected:
    Handled OnMessage(const Message& message) override;
    // Places the panes. Runs whenever the size or the position has changed.
    virtual void Layout();

private:
    int Extent() const noexcept;
    int Limited(int position) const noexcept;
    RECT Band(int from, int to) const noexcept;
    int Along(POINT point) const noexcept;
    bool IsOnBar(POINT point) const noexcept;

    Handled OnMouse(const Message& message);
    void ToggleOutline() const noexcept;

    struct Drag {
        int grip;  // from the bar's beginning to the cursor
        int position;
    };

    Settings m_settings;
    HWND m_first = nullptr;
    HWND m_second = nullptr;
    std::optional<Drag> m_drag;
};
